#!/usr/bin/env bash
# Measures --solutions over the read-only pass, side by side in one run: the table of solutions
# against the corpus, the same table ten times over (repeated strings are replayed once), and ten
# copies of it with the moves of each copy turned by an orientation (eight different sets of
# strings, so that none is saved by a repeat). The tree: the corpus copied with tabs made spaces
# (scripts/bench_tree.sh), the paths of the table relative to it.
#
#   scripts/bench_solutions.sh [--corpus DIR] [--solutions FILE] [--runs N]
#
# Each round times the read-only pass and then each run, in turn; a ratio is the median over the
# rounds of the ratios within a round. Every run must read every level and end with its counts.
set -euo pipefail
cd "$(dirname "$0")/.."

runs=5
corpus=../shared/corpus/levels
solutions=../shared/corpus/solutions.tsv
while (($#)); do
    case "$1" in
    --corpus) corpus="$2"; shift ;;
    --solutions) solutions="$2"; shift ;;
    --runs) runs="$2"; shift ;;
    *) echo "usage: $0 [--corpus DIR] [--solutions FILE] [--runs N]" >&2; exit 2 ;;
    esac
    shift
done
if [[ ! -f "$solutions" ]]; then
    echo "bench: no table of solutions $solutions" >&2
    exit 2
fi

work=build/bench-solutions
mkdir -p "$work"
echo "== building (Release)" >&2
cmake -S . -B "$work/release" -DCMAKE_BUILD_TYPE=Release -DBOXHOUND_TESTS=OFF >/dev/null
cmake --build "$work/release" --parallel 2 --target boxhound >/dev/null
program="$work/release/cli/boxhound"

# shellcheck source=scripts/bench_tree.sh
source scripts/bench_tree.sh
prepare_tree "$work" "$program" "" "$corpus" 1
tree="$tree/copy1"

out="$work/out"
rm -rf "$out"
mkdir -p "$out"
expected=""
timed read "$program" --html=0 --summary --read-only -p '#' "$tree"
expected=$levels

# The tables: as given, ten times over, and ten copies turned by the orientations in turn.
tables="$work/tables"
mkdir -p "$tables"
rows=$(($(wc -l <"$solutions") - 1))
head -n 1 "$solutions" >"$tables/ten.tsv"
head -n 1 "$solutions" >"$tables/turned.tsv"
turns=(lurdLURD dlurDLUR rdluRDLU urdlURDL drulDRUL ruldRULD uldrULDR ldruLDRU)
for ((copy = 0; copy < 10; copy++)); do
    tail -n +2 "$solutions" >>"$tables/ten.tsv"
    tail -n +2 "$solutions" | awk -F'\t' -v OFS='\t' -v to="${turns[copy % 8]}" '{
        n = split($NF, c, ""); s = ""
        for (i = 1; i <= n; i++) { k = index("lurdLURD", c[i]); s = s (k ? substr(to, k, 1) : c[i]) }
        $NF = s; print }' >>"$tables/turned.tsv"
done

# timed_solutions KEY COUNT TABLE: runs --solutions over the tree, keeps its time in `elapsed`;
# fails unless it read every level and told the counts of COUNT solutions.
timed_solutions() {
    local key="$1" count="$2" table="$3" start end
    start=$(date +%s%N)
    "$program" --solutions "$table" "$tree" >"$out/$key.txt" 2>"$out/$key.err"
    end=$(date +%s%N)
    elapsed=$(((end - start) / 1000))
    if ! tail -n 1 "$out/$key.txt" | grep -q "^Solutions read: $count, .* levels read: $expected in "; then
        echo "bench: $key did not reach its end:" >&2
        tail -n 2 "$out/$key.txt" >&2
        cat "$out/$key.err" >&2
        exit 1
    fi
}

names=(table ten turned)
declare -A tableOf countOf
tableOf[table]="$solutions"
countOf[table]=$rows
tableOf[ten]="$tables/ten.tsv"
countOf[ten]=$((rows * 10))
tableOf[turned]="$tables/turned.tsv"
countOf[turned]=$((rows * 10))
median() { tr ' ' '\n' | grep . | sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
declare -A times overRead
reads=""
for ((round = 1; round <= runs; round++)); do
    echo "== round $round of $runs" >&2
    timed read "$program" --html=0 --summary --read-only -p '#' "$tree"
    read_us=$elapsed
    reads+="$elapsed "
    for name in "${names[@]}"; do
        timed_solutions "$name" "${countOf[$name]}" "${tableOf[$name]}"
        times[$name]+="$elapsed "
        overRead[$name]+="$(awk -v a="$elapsed" -v b="$read_us" 'BEGIN {print a / b}') "
    done
done

echo
echo "Tree: $expected levels; $rows solutions; median of $runs round(s)"
echo
echo "| run | seconds | x read-only pass |"
echo "|-----|--------:|-----------------:|"
printf '| read-only pass | %.3f | 1 |\n' "$(echo "$reads" | median | awk '{print $1 / 1e6}')"
for name in "${names[@]}"; do
    printf '| %s (%s solutions) | %.3f | %.2f |\n' "$name" "${countOf[$name]}" \
        "$(echo "${times[$name]}" | median | awk '{print $1 / 1e6}')" \
        "$(echo "${overRead[$name]}" | median)"
done
echo
grep '^Solutions read' "$out/table.txt"
