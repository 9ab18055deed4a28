#!/usr/bin/env bash
# Runs a Windows program under Wine in Boxhound's own Wine prefix, quietly, and passes its exit
# status on. BOXHOUND_WINEPREFIX chooses the prefix (default: ~/.cache/boxhound/wine).
#
# The prefix is a 64-bit one made by the 64-bit Wine. A 64-bit program is started with the
# 64-bit loader itself: the `wine` command starts every program through the 32-bit loader, which
# on a kernel without 32-bit support goes through the emulator that scripts/install-deps.sh
# registers, for a minute or more of each start. A 32-bit program is started with `wine`.
set -euo pipefail
export WINEPREFIX="${BOXHOUND_WINEPREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/boxhound/wine}"
export WINEDEBUG="${WINEDEBUG:--all}"
# No .NET or Gecko installers, and no browser for the results page.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml,winebrowser.exe=}"
wine64=wine64
command -v wine64 >/dev/null 2>&1 || wine64=/usr/lib/wine/wine64
(
    # One first start at a time, also when CTest runs programs side by side.
    mkdir -p "$(dirname "$WINEPREFIX")"
    exec 9>"$WINEPREFIX.lock"
    flock 9
    if [ ! -f "$WINEPREFIX/.boxhound-ready" ]; then
        WINEARCH=win64 "$wine64" wineboot --init >/dev/null 2>&1
        WINEARCH=win64 wineserver --wait
        touch "$WINEPREFIX/.boxhound-ready"
    fi
)

# The machine a PE program is built for, from its header: 8664 (x86-64) or 14c (i386).
pe_machine() {
    local header
    header=$(od -An -tu4 -j60 -N4 "$1" 2>/dev/null | tr -d ' ') || return 0
    [[ -n "$header" ]] || return 0
    od -An -tx2 -j$((header + 4)) -N2 "$1" 2>/dev/null | tr -d ' '
}

# A run is stopped after BOXHOUND_WINE_LIMIT seconds (default 3000).
limit="${BOXHOUND_WINE_LIMIT:-3000}"

if [[ "$(pe_machine "$1")" == 8664 ]]; then
    # At the machine's own speed Wine fails no more than any other program: a failure here is
    # the program's or Wine's, to be looked into, and is passed on as it is.
    status=0
    timeout --kill-after=30 "$limit" "$wine64" "$@" <&0 || status=$?
    if ((status == 124 || status == 137)); then
        # A program stopped for its time may leave Wine processes behind (one stuck at its end,
        # the debugger of a crash): they are ended, so that they hold up no later run.
        wineserver -k >/dev/null 2>&1 || true
    fi
    exit "$status"
fi

# A 32-bit program under a user-mode emulator (a kernel without 32-bit support): Wine now and
# then dies of a signal, loses its server ("wine client error"), stops the program on an
# exception at a nonsense address or instruction ("wine: Unhandled ..."), or waits on its
# server for good, whatever program it runs. Such a run, and only such a run, is tried again
# after the Wine server is stopped, up to BOXHOUND_WINE_TRIES runs in all (default 2); a
# program's own failure is passed on at once. When BOXHOUND_WINE_STALL is set, a run is also
# stopped once its processes have used no processor time for that many seconds (for programs
# that never wait on a user or a window).
stall="${BOXHOUND_WINE_STALL:-0}"
tries="${BOXHOUND_WINE_TRIES:-2}"
errors=$(mktemp)
trap 'rm -f "$errors"' EXIT

# The processor time, in clock ticks, that the processes of process group $1 have used.
group_ticks() {
    local total=0 file stat fields
    for file in /proc/[0-9]*/stat; do
        stat=$(cat "$file" 2>/dev/null) || continue
        # After the command's name: state, parent, group, ... user time (12th), system time.
        read -r -a fields <<<"${stat##*) }"
        if [[ "${fields[2]}" == "$1" ]]; then
            total=$((total + fields[11] + fields[12]))
        fi
    done
    echo "$total"
}

# Kills process group $1 once it has used no processor time for $stall seconds.
stop_when_stuck() {
    local last=-1 idle=0 now
    while sleep 10; do
        now=$(group_ticks "$1")
        if ((now != last)); then
            last=$now
            idle=0
        elif (((idle += 10) >= stall)); then
            echo "wine-run: no processor time used for $stall s; stopping the stuck run" >&2
            kill -KILL -- "-$1" 2>/dev/null || true
            return
        fi
    done
}

for ((try = 1; try <= tries; try++)); do
    # timeout leads a process group of its own, which Wine's processes for this run join.
    timeout --kill-after=30 "$limit" wine "$@" <&0 2> >(tee "$errors" >&2) &
    run=$!
    watcher=""
    if ((stall > 0)); then
        stop_when_stuck "$run" &
        watcher=$!
    fi
    status=0
    wait "$run" || status=$?
    if [[ -n "$watcher" ]]; then
        kill "$watcher" 2>/dev/null || true
        wait "$watcher" 2>/dev/null || true
    fi
    # Standard error reaches $errors through tee, which may still be writing it.
    sleep 1
    if ((status == 0 || try == tries)); then
        exit "$status"
    fi
    if ((status != 124 && status < 128)) &&
        ! grep -q -e "^wine client error" -e "^wine: Unhandled" -e "^qemu: uncaught target signal" \
            "$errors"; then
        exit "$status"
    fi
    echo "wine-run: Wine failed under $1 (status $status); running it again ($((try + 1)) of $tries)" >&2
    wineserver -k >/dev/null 2>&1 || true
    sleep 2
done
