#!/usr/bin/env bash
# Measures what a question about levels costs over the read-only pass, side by side in one run:
# a filter on counts alone (--where 'boxes > 40 and width < 10'), one on the floor and the
# player's reach (two fills of every level), a filter on the title alone (each level held back until the lines after it are read), --stats alone, --stats with a
# pattern over the same pattern alone, and an export of a filter's selection. The tree: as for
# scripts/bench.sh (--corpus DIR: the corpus copied with tabs made spaces until it holds --levels
# levels; else a generated tree).
#
#   scripts/bench_questions.sh [--corpus DIR] [--runs N] [--levels N]
#
# Each round times the read-only pass and then each question, in turn; a ratio is the median
# over the rounds of the ratios within a round. Every run must read every level and reach the
# end line.
set -euo pipefail
cd "$(dirname "$0")/.."

runs=9
corpus=""
levels=100000
while (($#)); do
    case "$1" in
    --corpus) corpus="$2"; shift ;;
    --runs) runs="$2"; shift ;;
    --levels) levels="$2"; shift ;;
    *) echo "usage: $0 [--corpus DIR] [--runs N] [--levels N]" >&2; exit 2 ;;
    esac
    shift
done

work=build/bench-questions
mkdir -p "$work"
echo "== building (Release)" >&2
cmake -S . -B "$work/release" -DCMAKE_BUILD_TYPE=Release -DBOXHOUND_TESTS=OFF \
    -DBOXHOUND_BENCHMARKS=ON >/dev/null
cmake --build "$work/release" --parallel 2 --target boxhound make_collection_tree >/dev/null
program="$work/release/cli/boxhound"
bench_dir="$work/release/benchmarks"

# shellcheck source=scripts/bench_tree.sh
source scripts/bench_tree.sh
prepare_tree "$work" "$program" "$bench_dir" "$corpus" "$levels"

out="$work/out"
rm -rf "$out"
mkdir -p "$out"
search=("$program" --html=0 --summary)
expected=""
timed read "${search[@]}" --read-only -p '#' "$tree"
expected=$levels

names=(numbers fills title stats stats-pattern pattern best export)
declare -A commands
commands[numbers]="--where|boxes > 40 and width < 10"
commands[fills]="--where|reach > floor"
commands[title]="--where|title ~ \"zz\""
commands[stats]="--stats"
commands[stats-pattern]="--stats|-p|\$\$"
commands[pattern]="-p|\$\$"
commands[best]="--best|-p|\$\$"
commands[export]="--where|boxes > 40|--export|$out/exported.collection.txt"
median() { tr ' ' '\n' | grep . | sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
declare -A times overRead
for ((round = 1; round <= runs; round++)); do
    echo "== round $round of $runs" >&2
    timed read "${search[@]}" --read-only -p '#' "$tree"
    read_us=$elapsed
    for name in "${names[@]}"; do
        IFS='|' read -r -a words <<<"${commands[$name]}"
        timed "$name" "${search[@]}" "${words[@]}" "$tree"
        times[$name]+="$elapsed "
        overRead[$name]+="$(awk -v a="$elapsed" -v b="$read_us" 'BEGIN {print a / b}') "
        [[ "$name" == pattern ]] && pattern_us=$elapsed
        [[ "$name" == stats-pattern ]] && stats_pattern_us=$elapsed
    done
    withPattern+="$(awk -v a="$stats_pattern_us" -v b="$pattern_us" 'BEGIN {print a / b}') "
done

echo
echo "Tree: $tree_name: $expected levels; median of $runs round(s)"
echo
echo "| run | seconds | x read-only pass |"
echo "|-----|--------:|-----------------:|"
for name in "${names[@]}"; do
    printf '| %s | %.3f | %.2f |\n' "${commands[$name]//|/ }" \
        "$(echo "${times[$name]}" | median | awk '{print $1 / 1e6}')" \
        "$(echo "${overRead[$name]}" | median)"
done
echo
echo "--stats -p \$\$ over -p \$\$ alone: $(echo "$withPattern" | median)"
