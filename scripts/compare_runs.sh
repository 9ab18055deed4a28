#!/usr/bin/env bash
# Runs two builds of boxhound on the same cases and says where they differ: standard output,
# standard error, exit status and the results page of each run. For a change that must not
# change what the program does (a restructuring): give the program built before it and after.
#
#   scripts/compare_runs.sh [--quick] OLD_BOXHOUND NEW_BOXHOUND TREE [TREE_WITH_ROW_ERRORS]
#
# TREE is a folder of collections (the corpus with its tabs turned into spaces, say); the runs
# with a row error go over TREE_WITH_ROW_ERRORS when it is given (the corpus as it is). --quick
# leaves out the slow cases (near duplicates, Debug over the whole tree). Prints one line a
# case and exits 1 when any case differs; the outputs are kept in build/compare.
set -euo pipefail
cd "$(dirname "$0")/.."

quick=0
if [[ "${1:-}" == --quick ]]; then
    quick=1
    shift
fi
if (($# < 3)); then
    echo "usage: $0 [--quick] OLD_BOXHOUND NEW_BOXHOUND TREE [TREE_WITH_ROW_ERRORS]" >&2
    exit 2
fi
old=$(realpath "$1")
new=$(realpath "$2")
tree=$(realpath "$3")
rowErrors=${4:+$(realpath "$4")}
work=$PWD/build/compare
rm -rf "$work"
mkdir -p "$work/patterns"

printf '#$#\n# #\n#.#\n' >"$work/patterns/three.xsb"
printf '####\n# $#\n#. #\n#  #\n' >"$work/patterns/four.xsb"
printf '#####\n#B G#\n# W #\n#O P#\n##X##\n' >"$work/patterns/wildcards.xsb"
printf 'PPPPPP\nPPPPPP\nPPBPPP\nPPPPPP\nPPPPPP\nPPPPPP\n' >"$work/patterns/players.xsb"
p=$work/patterns

# name|options (words; PATTERNS stands for the patterns folder)|tree: main or errors
cases=(
    "wall-box|-p #\$|main"
    "three|-f PATTERNS/three.xsb|main"
    "three-normalize|--normalize -f PATTERNS/three.xsb|main"
    "four-80|--match-percentage=80 --no-ignore-space -f PATTERNS/four.xsb|main"
    "wildcards-60|--match-percentage=60 --threshold -f PATTERNS/wildcards.xsb|main"
    "players-50|--match-percentage=50 -f PATTERNS/players.xsb|main"
    "moves-90|--match-percentage=90 -p lluurrDDrrUUlldd|main"
    "moves-one-case|--match-percentage=60 -p rrdd|main"
    "invalid-reported|--no-ignore-invalid -f PATTERNS/three.xsb|main"
    "first-match|--first-match -p \$\$|main"
    "no-add-wall|--no-add-wall -f PATTERNS/wildcards.xsb|main"
    "mark|--mark --match-percentage=75 -f PATTERNS/four.xsb|main"
    "json|--json -f PATTERNS/three.xsb|main"
    "json-moves|--json --match-percentage=90 -p lluurrDDrrUUlldd|main"
    "json-mark|--json --mark --normalize -p #\$|main"
    "one-thread|--one-thread -p #\$|main"
    "literal|--reference-matcher -f PATTERNS/three.xsb|main"
    "dupes|--dupes|main"
    "dupes-json|--dupes --json|main"
    "no-folder|-p #\$|none"
    "bad-pattern|-p #Z#|main"
    "bad-moves|-p lluRRdL --match-percentage=90|main"
)
if ((!quick)); then
    cases+=(
        "debug|--debug -p \$\$|main"
        "dupes-similar-90|--dupes --similar=90|main"
        "dupes-similar-90-json|--dupes --similar=90 --json|main"
    )
fi
if [[ -n "$rowErrors" ]]; then
    cases+=(
        "row-error|-p #\$|errors"
        "row-error-json|--json -p #\$|errors"
        "row-error-dupes|--dupes|errors"
    )
fi

differing=0
for entry in "${cases[@]}"; do
    IFS='|' read -r name options where <<<"$entry"
    folder=$tree
    [[ "$where" == errors ]] && folder=$rowErrors
    words=()
    set -f
    for word in $options; do
        words+=("${word//PATTERNS/$p}")
    done
    set +f
    [[ "$where" == none ]] && folder=$work/no-such-folder
    for side in old new; do
        program=$old
        [[ "$side" == new ]] && program=$new
        out=$work/$side/$name
        mkdir -p "$out"
        status=0
        (cd "$out" && "$program" --results page.html "${words[@]}" "$folder" \
            >"$out/stdout" 2>"$out/stderr") || status=$?
        echo "$status" >"$out/status"
        rm -f "$out"/p_*.png
    done
    if diff -r -q "$work/old/$name" "$work/new/$name" >/dev/null; then
        printf '%-24s same   (status %s, %s bytes out)\n' "$name" "$(cat "$work/old/$name/status")" \
            "$(wc -c <"$work/old/$name/stdout")"
    else
        differing=1
        printf '%-24s DIFFERS:\n' "$name"
        diff -r -q "$work/old/$name" "$work/new/$name" | sed 's/^/    /' || true
    fi
done
exit $differing
