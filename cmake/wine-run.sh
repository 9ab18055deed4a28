#!/usr/bin/env bash
# Runs a Windows program under Wine in Boxhound's own Wine prefix, quietly, and passes its exit
# status on. BOXHOUND_WINEPREFIX chooses the prefix (default: ~/.cache/boxhound/wine).
#
# The prefix is a 64-bit one made by the 64-bit Wine, which runs 32-bit programs too: on a kernel
# without 32-bit support only the 32-bit programs themselves then go through the emulator that
# scripts/install-deps.sh registers, not the whole of Wine's first start.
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
# Under a user-mode emulator (a kernel without 32-bit support) Wine now and then dies of a signal,
# loses its server ("wine client error") or stops answering, whatever program it runs. Such a
# run, and only such a run, is tried once more after the Wine server is stopped; a program's own
# failure is passed on at once. BOXHOUND_WINE_LIMIT bounds one run in seconds (default 1800).
limit="${BOXHOUND_WINE_LIMIT:-1800}"
errors=$(mktemp)
trap 'rm -f "$errors"' EXIT
for try in 1 2; do
    set +e
    # Standard error goes on to the caller as it comes, and is kept to be looked at.
    { timeout --kill-after=30 "$limit" wine "$@" 2>&1 1>&3 3>&- | tee "$errors" >&2; \
        status=${PIPESTATUS[0]}; } 3>&1
    set -e
    if ((status == 0 || try == 2)); then
        exit "$status"
    fi
    if ((status != 124 && status < 128)) &&
        ! grep -q -e "^wine client error" -e "^qemu: uncaught target signal" "$errors"; then
        exit "$status"
    fi
    echo "wine-run: Wine failed under $1 (status $status); running it once more" >&2
    wineserver -k >/dev/null 2>&1 || true
    sleep 2
done
