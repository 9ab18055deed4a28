#!/usr/bin/env bash
# Measures --like over the read-only pass, side by side in one run: one level against the whole
# tree, for a few query levels (the first level of the first file, of the middle one and of the
# last, exported with --where 'level = 1'). The tree: the corpus copied with tabs made spaces
# (scripts/bench_tree.sh), or --tree DIR, a folder already free of tabs, as it is.
#
#   scripts/bench_like.sh [--corpus DIR | --tree DIR] [--runs N] [--top N]
#
# Each round times the read-only pass and then --like with each query, in turn; a ratio is the
# median over the rounds of the ratios within a round. Every run must read every level.
set -euo pipefail
cd "$(dirname "$0")/.."

runs=5
corpus=../shared/corpus/levels
given_tree=""
top=20
while (($#)); do
    case "$1" in
    --corpus) corpus="$2"; shift ;;
    --tree) given_tree="$2"; shift ;;
    --runs) runs="$2"; shift ;;
    --top) top="$2"; shift ;;
    *) echo "usage: $0 [--corpus DIR | --tree DIR] [--runs N] [--top N]" >&2; exit 2 ;;
    esac
    shift
done

work=build/bench-like
mkdir -p "$work"
echo "== building (Release)" >&2
cmake -S . -B "$work/release" -DCMAKE_BUILD_TYPE=Release -DBOXHOUND_TESTS=OFF >/dev/null
cmake --build "$work/release" --parallel 2 --target boxhound >/dev/null
program="$work/release/cli/boxhound"

# shellcheck source=scripts/bench_tree.sh
source scripts/bench_tree.sh
if [[ -n "$given_tree" ]]; then
    tree="$given_tree"
else
    prepare_tree "$work" "$program" "" "$corpus" 1
    tree="$tree/copy1"
fi
out="$work/out"
rm -rf "$out"
mkdir -p "$out"
expected=""
timed read "$program" --html=0 --summary --read-only -p '#' "$tree"
expected=$levels

# The queries: the first level of three files of the tree.
mapfile -t files < <(find "$tree" -type f \( -name '*txt' -o -name '*xsb' -o -name '*sok' \) | sort)
picks=("${files[0]}" "${files[${#files[@]} / 2]}" "${files[${#files[@]} - 1]}")
queries=()
names=()
for ((q = 0; q < ${#picks[@]}; q++)); do
    query="$work/query$q.txt"
    rm -f "$query"
    "$program" --html=0 --where 'level = 1' --export "$query" "${picks[q]}" >/dev/null 2>&1 || true
    if [[ -s "$query" ]]; then
        queries+=("$query")
        names+=("$(basename "${picks[q]}")")
    fi
done
if ((${#queries[@]} == 0)); then
    echo "bench: no query level could be exported" >&2
    exit 1
fi

# timed_like KEY QUERY: runs --like QUERY over the tree, keeps its time in `elapsed`; fails
# unless it read every level of the tree.
timed_like() {
    local key="$1" query="$2" start end
    start=$(date +%s%N)
    "$program" --html=0 --like "$query" --top "$top" "$tree" >"$out/$key.txt" 2>"$out/$key.err"
    end=$(date +%s%N)
    elapsed=$(((end - start) / 1000))
    if ! tail -n 1 "$out/$key.txt" | grep -q "^levels read: $expected,"; then
        echo "bench: $key did not reach its end:" >&2
        tail -n 2 "$out/$key.txt" >&2
        cat "$out/$key.err" >&2
        exit 1
    fi
}

median() { tr ' ' '\n' | grep . | sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
declare -A times overRead
reads=""
for ((round = 1; round <= runs; round++)); do
    echo "== round $round of $runs" >&2
    timed read "$program" --html=0 --summary --read-only -p '#' "$tree"
    read_us=$elapsed
    reads+="$elapsed "
    for ((q = 0; q < ${#queries[@]}; q++)); do
        timed_like "like$q" "${queries[q]}"
        times[$q]+="$elapsed "
        overRead[$q]+="$(awk -v a="$elapsed" -v b="$read_us" 'BEGIN {print a / b}') "
    done
done

echo
echo "Tree: $tree: $expected levels; median of $runs round(s)"
echo
echo "| run | seconds | x read-only pass |"
echo "|-----|--------:|-----------------:|"
printf '| read-only pass | %.3f | 1.00 |\n' "$(echo "$reads" | median | awk '{print $1 / 1e6}')"
for ((q = 0; q < ${#queries[@]}; q++)); do
    printf '| --like %s (%s) | %.3f | %.2f |\n' "${names[q]}" \
        "$(tail -n 1 "$out/like$q.txt" | sed 's/.*compared: /compared /')" \
        "$(echo "${times[$q]}" | median | awk '{print $1 / 1e6}')" \
        "$(echo "${overRead[$q]}" | median)"
done
