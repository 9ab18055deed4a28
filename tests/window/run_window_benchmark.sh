#!/usr/bin/env bash
# Measures the window against the command line on searches whose text is large: the window's
# time from Begin Search to the end of the run under Wine on a virtual display; the floor under
# it, the same search in the Windows build with its output kept in memory (what is left when the
# pane costs nothing: Wine, and the emulator where 32-bit programs need one); the command line's
# time for the same search; and the window's time over each. It also checks that the pane equals
# the command line's output. A benchmark, not a test: it prints its figures and fails only when
# a pane differs.
#   run_window_benchmark.sh BOXHOUND_EXE WINDOW_BENCHMARK_EXE SEARCH_WITHOUT_WINDOW_EXE \
#       NATIVE_BOXHOUND WORK [LEVELS]
# LEVELS, a folder of level collections with a soukoban/ folder in it (the public corpus), adds
# that folder searched for "#$".
set -euo pipefail

exe=$(realpath "$1")
bench=$2
floor=$3
native=$4
work=$5
levels=${6:-}
here=$(cd "$(dirname "$0")" && pwd)
wine_run="$here/../../cmake/wine-run.sh"

rm -rf "$work"
mkdir -p "$work/one-mb" "$work/ten-mb" "$work/patterns" "$work/expected" "$work/runs"
work=$(realpath "$work")

# Collections whose search writes about 1 MB and 10 MB of text, one match a level.
printf '$.\n' >"$work/patterns/box_goal.xsb"
printf '#$\n' >"$work/patterns/wall_box.xsb"
wide=$'#####################\r\n#@ $.               #\r\n#####################\r\n\r\n'
block=""
for _ in $(seq 1 100); do block+="$wide"; done
for _ in $(seq 1 46); do printf '%s' "$block"; done >"$work/one-mb/levels.txt"
for _ in $(seq 1 460); do printf '%s' "$block"; done >"$work/ten-mb/levels.txt"

cases=()
if [ -n "$levels" ] && [ -d "$levels/soukoban" ]; then
    cases+=("soukoban|$(realpath "$levels/soukoban")|$work/patterns/wall_box.xsb")
fi
cases+=("one-mb|$work/one-mb|$work/patterns/box_goal.xsb"
    "ten-mb|$work/ten-mb|$work/patterns/box_goal.xsb")

# The command line: the best of three runs, and its output as the pane's expected text.
: >"$work/cases.txt"
declare -A cliSeconds
for entry in "${cases[@]}"; do
    IFS='|' read -r name folder pattern <<<"$entry"
    best=""
    for _ in 1 2 3; do
        start=$(date +%s%N)
        "$native" --no-html -f "$pattern" "$folder" >"$work/expected/$name.txt"
        end=$(date +%s%N)
        seconds=$(awk -v ns=$((end - start)) 'BEGIN { printf "%.3f", ns / 1e9 }')
        if [ -z "$best" ] || awk -v a="$seconds" -v b="$best" 'BEGIN { exit !(a < b) }'; then
            best=$seconds
        fi
    done
    cliSeconds[$name]=$best
    echo "$name|$folder|$pattern|$work/expected/$name.txt" >>"$work/cases.txt"
done

# shellcheck source=tests/window/virtual_display.sh
. "$here/virtual_display.sh" "$work/xvfb.log"
export BOXHOUND_EXE=$exe
export BOXHOUND_WORK=$work/runs
status=0
"$wine_run" "$bench" "$work/cases.txt" >"$work/window.txt" || status=$?
declare -A floorSeconds
while IFS='|' read -r name folder pattern _; do
    read -r seconds _ < <("$wine_run" "$floor" "Z:$folder" "Z:$pattern" </dev/null)
    floorSeconds[$name]=$seconds
done <"$work/cases.txt"
WINEPREFIX="${BOXHOUND_WINEPREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/boxhound/wine}" wineserver -k 2>/dev/null || true

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.1f", a / b; else print "-" }'; }
printf '%-10s %11s %9s %8s %7s %12s %10s  %s\n' search "pane bytes" "window s" "floor s" "cli s" \
    "window/floor" "window/cli" pane
while read -r name seconds bytes same; do
    cli=${cliSeconds[$name]:-0}
    below=${floorSeconds[$name]:-0}
    printf '%-10s %11s %9s %8s %7s %12s %10s  %s\n' "$name" "$bytes" "$seconds" "$below" "$cli" \
        "$(ratio "$seconds" "$below")" "$(ratio "$seconds" "$cli")" "$same"
done <"$work/window.txt"
exit $status
