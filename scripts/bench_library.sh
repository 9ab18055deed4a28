#!/usr/bin/env bash
# Measures a library search against the search of each of its patterns alone, side by side in
# one run: for libraries of 50 and of 500 generated patterns (benchmarks/make_library: deadlock
# shapes and a few tricks), the time of --library over the time of the slowest of its patterns
# searched alone, and over a read-only pass; and the library search's peak memory over the tree
# and over a tree of twice its levels.
#
#   scripts/bench_library.sh [--corpus DIR] [--runs N] [--levels N] [--sizes "50 500"]
#
# The tree: as for scripts/bench.sh (with --corpus, DIR copied until it holds --levels levels,
# default 100,000, tabs made spaces; without it, a generated tree). Each pattern is searched
# alone once to find the slowest; then each round times the read-only pass, the slowest pattern
# alone and the library search, in turn, and a ratio is the median over the rounds of the ratios
# within a round. Every run must read every level and reach the end line, and the library's count
# of levels for each pattern must equal the matches of that pattern searched alone.
set -euo pipefail
cd "$(dirname "$0")/.."

runs=5
corpus=""
levels=100000
sizes="50 500"
while (($#)); do
    case "$1" in
    --corpus) corpus="$2"; shift ;;
    --runs) runs="$2"; shift ;;
    --levels) levels="$2"; shift ;;
    --sizes) sizes="$2"; shift ;;
    *) echo "usage: $0 [--corpus DIR] [--runs N] [--levels N] [--sizes \"50 500\"]" >&2; exit 2 ;;
    esac
    shift
done

work=build/bench-library
mkdir -p "$work"
echo "== building (Release)" >&2
cmake -S . -B "$work/release" -DCMAKE_BUILD_TYPE=Release -DBOXHOUND_TESTS=OFF \
    -DBOXHOUND_BENCHMARKS=ON >/dev/null
cmake --build "$work/release" --parallel 2 --target boxhound make_collection_tree make_library \
    >/dev/null
program="$work/release/cli/boxhound"
bench_dir="$work/release/benchmarks"

# shellcheck source=scripts/bench_tree.sh
source scripts/bench_tree.sh
prepare_tree "$work" "$program" "$bench_dir" "$corpus" "$levels"
full_tree="$tree"
full_name="$tree_name"
# The double tree, for memory: twice the levels, made the same way.
prepare_tree "$work/double" "$program" "$bench_dir" "$corpus" "$((levels * 2))"
double_tree="$tree"

out="$work/out"
rm -rf "$out"
mkdir -p "$out"
largest=0
for size in $sizes; do
    ((size > largest)) && largest=$size
done
"$bench_dir/make_library" "$largest" "$out/unused.txt" "$out/singles"
for size in $sizes; do
    "$bench_dir/make_library" "$size" "$out/library-$size.txt" "$out/unused-singles"
done

search=("$program" --html=0 --summary)
expected=""
timed read "${search[@]}" --read-only -p '#' "$full_tree"
expected=$levels
total_levels=$levels

# Each pattern alone, once: the slowest of each library's patterns, and their match counts.
echo "== each of the $largest patterns alone" >&2
declare -A single_us single_matches
for ((n = 1; n <= largest; n++)); do
    # shellcheck disable=SC2046
    timed single "${search[@]}" $(cat "$out/singles/$n.options") -f "$out/singles/$n.txt" \
        "$full_tree"
    single_us[$n]=$elapsed
    single_matches[$n]=$matches
done
declare -A slowest
for size in $sizes; do
    slowest[$size]=1
    for ((n = 1; n <= size; n++)); do
        ((single_us[$n] > single_us[${slowest[$size]}])) && slowest[$size]=$n
    done
done

median() { tr ' ' '\n' | grep . | sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
declare -A ratios overRead times peaks
for ((round = 1; round <= runs; round++)); do
    echo "== round $round of $runs" >&2
    for size in $sizes; do
        n=${slowest[$size]}
        timed read "${search[@]}" --read-only -p '#' "$full_tree"
        read_us=$elapsed
        # shellcheck disable=SC2046
        timed "slowest-$size" "${search[@]}" $(cat "$out/singles/$n.options") \
            -f "$out/singles/$n.txt" "$full_tree"
        alone_us=$elapsed
        timed "search-library-$size" "${search[@]}" --library "$out/library-$size.txt" "$full_tree"
        times[$size]+="$elapsed "
        ratios[$size]+="$(awk -v a="$elapsed" -v b="$alone_us" 'BEGIN {print a / b}') "
        overRead[$size]+="$(awk -v a="$elapsed" -v b="$read_us" 'BEGIN {print a / b}') "
        peaks[$size]=$peak
        if ((round == 1)); then
            # The library's count of levels for each pattern is that pattern's matches alone.
            tr -d '\r' <"$out/search-library-$size.txt" |
                awk '/^Pattern counts:$/ {table = 1; next} table && NF == 3 {print $3, $1}' \
                    >"$out/counts-$size.txt"
            for ((p = 1; p <= size; p++)); do
                got=$(awk -v name="p$p" '$1 == name {print $2}' "$out/counts-$size.txt")
                if [[ "$got" != "${single_matches[$p]}" ]]; then
                    echo "bench: pattern p$p: the library counts $got levels, alone it matches" \
                        "${single_matches[$p]}" >&2
                    exit 1
                fi
            done
        fi
    done
done
declare -A double_peaks
expected=""
for size in $sizes; do
    timed "double-$size" "${search[@]}" --library "$out/library-$size.txt" "$double_tree"
    double_peaks[$size]=$peak
done

echo
echo "Tree: $full_name: $total_levels levels; median of $runs round(s)"
echo
echo "| library | seconds | x slowest alone | x read-only pass | slowest alone | peak KB | peak KB, twice the tree |"
echo "|--------:|--------:|----------------:|-----------------:|--------------:|--------:|------------------------:|"
for size in $sizes; do
    n=${slowest[$size]}
    printf '| %7s | %7.2f | %15.2f | %16.2f | %13s | %7s | %23s |\n' "$size" \
        "$(echo "${times[$size]}" | median | awk '{print $1 / 1e6}')" \
        "$(echo "${ratios[$size]}" | median)" "$(echo "${overRead[$size]}" | median)" \
        "p$n $(awk -v t="${single_us[$n]}" 'BEGIN {printf "%.2f s", t / 1e6}')" \
        "${peaks[$size]}" "${double_peaks[$size]}"
done
echo
echo "x slowest alone: the library search over the search of its slowest pattern alone (found by"
echo "searching each once), in the same round; x read-only pass: over the read-only pass run just"
echo "before them. Medians over the rounds."
