#!/usr/bin/env bash
# Measures the window against the command line on searches whose text is large: the window's
# time from Begin Search to the end of the run under Wine on a virtual display, the command
# line's time for the same search, and their ratio; and checks that the pane equals the command
# line's output. A benchmark, not a test: it prints its figures and fails only when a pane
# differs.
#   run_window_benchmark.sh BOXHOUND_EXE WINDOW_BENCHMARK_EXE NATIVE_BOXHOUND WORK [LEVELS]
# LEVELS, a folder of level collections with a soukoban/ folder in it (the public corpus), adds
# that folder searched for "#$".
set -euo pipefail

exe=$(realpath "$1")
bench=$2
native=$3
work=$4
levels=${5:-}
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

cases=("one-mb|$work/one-mb|$work/patterns/box_goal.xsb"
    "ten-mb|$work/ten-mb|$work/patterns/box_goal.xsb")
if [ -n "$levels" ] && [ -d "$levels/soukoban" ]; then
    cases+=("soukoban|$(realpath "$levels/soukoban")|$work/patterns/wall_box.xsb")
fi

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
WINEPREFIX="${BOXHOUND_WINEPREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/boxhound/wine}" wineserver -k 2>/dev/null || true

printf '%-10s %12s %10s %10s %8s  %s\n' search "pane bytes" "window s" "cli s" ratio pane
while read -r name seconds bytes same; do
    cli=${cliSeconds[$name]:-0}
    ratio=$(awk -v w="$seconds" -v c="$cli" 'BEGIN { if (c > 0) printf "%.0f", w / c; else print "-" }')
    printf '%-10s %12s %10s %10s %8s  %s\n' "$name" "$bytes" "$seconds" "$cli" "$ratio" "$same"
done <"$work/window.txt"
exit $status
