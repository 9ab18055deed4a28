#!/usr/bin/env bash
# Runs the window tests: boxhound.exe under Wine on a virtual X display, driven by window_tests.exe.
#   run_window_tests.sh BOXHOUND_EXE WINDOW_TESTS_EXE NATIVE_BOXHOUND EXAMPLES ARTIFACTS WORK
#                       DROP_TEST_EXE [smoke]
# NATIVE_BOXHOUND is the command-line program built for this machine: what it prints for each
# case is what the window's output pane must show. With "smoke", only the test that runs the
# whole program once (start, a search of the examples, the settings file, a clean end) runs.
set -euo pipefail

exe=$1
driver=$2
native=$3
examples=$(realpath "$4")
artifacts=$5
work=$6
drop_test=$7
suite=${8:-full}
here=$(cd "$(dirname "$0")" && pwd)
wine_run="$here/../../cmake/wine-run.sh"

if [ ! -x "$native" ]; then
    echo "run_window_tests: the command-line program $native is missing; build it first" >&2
    exit 1
fi

rm -rf "$work"
mkdir -p "$work/fixtures/one" "$work/fixtures/long" "$work/fixtures/patterns" \
    "$work/expected" "$work/runs" "$artifacts"
work=$(realpath "$work")
artifacts=$(realpath "$artifacts")
fixtures="$work/fixtures"

# One collection file per searched folder, so both programs meet the files in the same order.
cp "$examples/collections/first_steps.txt" "$fixtures/one/"
cp -R "$examples/collections" "$fixtures/examples"
mkdir -p "$fixtures/corridors"
cp "$examples/collections/puzzles/small/corridors.txt" "$fixtures/corridors/"
cp "$examples/patterns/box_in_corridor.xsb" "$fixtures/patterns/corridor.xsb"
cp "$examples/patterns/corridor_solution.txt" "$fixtures/patterns/"
cp "$examples/patterns/arrows_utf8.txt" "$fixtures/patterns/"
cp "$examples/patterns/ring_no_addwall.xsb" "$fixtures/patterns/"
cp "$examples/patterns/deadlocks.txt" "$fixtures/patterns/"
printf '#$.\n#@ \n' >"$fixtures/patterns/lf_only.xsb"

# A long run for Stop Search: many levels, each holding the pattern "$.".
level=$'#######\r\n#@ $. #\r\n#######\r\n\r\n'
block=""
for _ in $(seq 1 1000); do block+="$level"; done
for _ in $(seq 1 200); do printf '%s' "$block"; done >"$fixtures/long/many.txt"

# More than 1 MB of pane text that ends on a tab in a level row: the error's box must show after
# the text before it. The long run above, searched whole by the command line, is what a stopped
# run's text must begin with.
mkdir -p "$fixtures/big"
printf '$.\n' >"$fixtures/patterns/box_goal.xsb"
wide=$'#####################\r\n#@ $.               #\r\n#####################\r\n\r\n'
block=""
for _ in $(seq 1 100); do block+="$wide"; done
{
    for _ in $(seq 1 50); do printf '%s' "$block"; done
    printf '#######\r\n#@ $.\t#\r\n#######\r\n'
} >"$fixtures/big/levels.txt"
# The big folder ends on a row with a tab, which ends the run there: the command line says so
# with status 1, the window with its message.
for folder in big long; do
    "$native" --results "$work/native-$folder.html" -f "$fixtures/patterns/box_goal.xsb" --no-html \
        "$fixtures/$folder" >"$work/expected/$folder.txt" 2>/dev/null || (($? == 1))
done

# The examples as the smoke test searches them: the window's default settings.
"$native" --results "$work/native-examples.html" -f "$fixtures/patterns/corridor.xsb" \
    "$fixtures/examples" >"$work/expected/examples.txt"

# name|folder|pattern file|options of the command line (and of the window's controls)
cat >"$work/expected/cases.txt" <<'EOF'
options|one|patterns/corridor.xsb|--match-percentage=75 --no-html --normalize --debug --no-ignore-invalid
ring|one|patterns/ring_no_addwall.xsb|--no-add-wall --first-match
solution|corridors|patterns/corridor_solution.txt|--match-percentage=1 --no-lurd-match
arrows|corridors|patterns/arrows_utf8.txt|--match-percentage=90 --threshold --no-ignore-space
library|one|patterns/deadlocks.txt|--match-percentage=90
EOF
while IFS='|' read -r name folder pattern options; do
    # shellcheck disable=SC2086 # the options are words
    "$native" --results "$work/native-$name.html" -f "$fixtures/$pattern" $options \
        "$fixtures/$folder" >"$work/expected/$name.txt"
done <"$work/expected/cases.txt"

# A virtual display of its own.
# shellcheck source=tests/window/virtual_display.sh
. "$here/virtual_display.sh" "$work/xvfb.log"

BOXHOUND_EXE=$(realpath "$exe")
export BOXHOUND_EXE
export BOXHOUND_FIXTURES=$fixtures
export BOXHOUND_EXPECTED=$work/expected
export BOXHOUND_WORK=$work/runs
export BOXHOUND_ARTIFACTS=$artifacts
status=0
filter=()
if [ "$suite" = smoke ]; then
    filter=(--gtest_filter='WindowSmokeTest.*')
fi
# Wine processes an earlier run left in the prefix are ended first: the window must be the only
# one there.
WINEPREFIX="${BOXHOUND_WINEPREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/boxhound/wine}" wineserver -k 2>/dev/null || true
# Under the emulator the suite takes 18 to 23 minutes; a run still going after 35 is stuck.
BOXHOUND_WINE_LIMIT=${BOXHOUND_WINE_LIMIT:-2100} "$wine_run" "$driver" "${filter[@]}" \
    --gtest_output="xml:Z:${artifacts//\//\\}\\window_tests.xml" || status=$?
if [ "$suite" != smoke ]; then
    # Files dropped on the window from inside its own process (Wine passes no drop between
    # programs).
    mkdir -p "$work/drops"
    timeout 600 "$wine_run" "$drop_test" "Z:${work//\//\\}\\drops" || status=$?
fi
WINEPREFIX="${BOXHOUND_WINEPREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/boxhound/wine}" wineserver -k 2>/dev/null || true
exit $status
