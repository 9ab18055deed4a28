#!/usr/bin/env bash
# Measures how fast boxhound searches, side by side in one run: the whole search for each
# pattern class, reading ahead on a second thread, on one thread, and with the literal
# (reference) reader and matcher, against a read-only pass (read, cut and validate, no
# matching), `cat | wc -l` and a native line count over the same files; then the matcher alone
# with Google Benchmark. Prints one table.
#
#   scripts/bench.sh [--corpus DIR] [--runs N] [--levels N] [--no-reference] [--quick]
#
# The tree: with --corpus, the folder of collections DIR (a corpus of real levels) copied until
# it holds at least --levels levels (200,000), with tabs turned into spaces (a tab in a level row
# ends a run); without it, a deterministic generated tree of --levels levels.
# Every timed run must read the same number of levels, and the outputs of the fast and the
# literal runs of each class must be identical (checked on the first round).
#
# A machine's speed may drift by a tenth or more from one minute to the next (a virtual
# machine's does), so each ratio is taken within a round: a read-only pass runs right before
# each class, and a class's ratios are the medians over the rounds of its time over the pass
# beside it (and of the literal run's time over the fast run's).
set -euo pipefail
cd "$(dirname "$0")/.."

runs=5
corpus=""
levels=200000
reference=1
while (($#)); do
    case "$1" in
    --corpus) corpus="$2"; shift ;;
    --runs) runs="$2"; shift ;;
    --levels) levels="$2"; shift ;;
    --no-reference) reference=0 ;;
    --quick) runs=1; corpus=""; levels=50000 ;;
    *) echo "usage: $0 [--corpus DIR] [--runs N] [--levels N] [--no-reference] [--quick]" >&2; exit 2 ;;
    esac
    shift
done

work=build/bench
mkdir -p "$work"
echo "== building (Release)" >&2
cmake -S . -B "$work/release" -DCMAKE_BUILD_TYPE=Release -DBOXHOUND_TESTS=OFF \
    -DBOXHOUND_BENCHMARKS=ON >/dev/null
cmake --build "$work/release" --parallel 2 \
    --target boxhound make_collection_tree line_count matcher_benchmark >/dev/null
program="$work/release/cli/boxhound"
bench_dir="$work/release/benchmarks"

# The tree to search.
# shellcheck source=scripts/bench_tree.sh
source scripts/bench_tree.sh
prepare_tree "$work" "$program" "$bench_dir" "$corpus" "$levels"
bytes=$(find "$tree" -type f -printf '%s\n' | awk '{s += $1} END {print s}')

# The pattern classes (key|label|file|options), written by the matcher benchmark.
patterns="$work/patterns"
mapfile -t classes < <("$bench_dir/matcher_benchmark" --classes "$patterns")

out="$work/out"
rm -rf "$out"
mkdir -p "$out"
declare -A times peaks counts

# run KEY ROUND COMMAND...: times one command, keeps its time, and for boxhound its level
# count and peak memory from the summary line.
run() {
    local key="$1" round="$2"
    shift 2
    local stdout=/dev/null
    if [[ "$round" == 1 && "$1" == "$program" ]]; then
        stdout="$out/$key.txt"
    fi
    local start end
    start=$(date +%s%N)
    "$@" >"$stdout" 2>"$out/$key.err"
    end=$(date +%s%N)
    times[$key]+="$(((end - start) / 1000)) "
    if [[ "$1" == "$program" ]]; then
        local summary
        summary=$(grep '^summary:' "$out/$key.err" || true)
        if [[ -z "$summary" ]]; then
            echo "bench: $key: no summary line; the run failed:" >&2
            cat "$out/$key.err" >&2
            exit 1
        fi
        counts[$key]+="$(echo "$summary" | awk '{print $4}') "
        peaks[$key]=$(echo "$summary" | awk '{print $8}')
    fi
}

median() { tr ' ' '\n' | grep . | sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }

search=("$program" --html=0 --summary)
for ((round = 1; round <= runs; round++)); do
    echo "== round $round of $runs" >&2
    run cat "$round" bash -c 'find "$1" -type f -print0 | xargs -0 cat | wc -l' _ "$tree"
    run native "$round" "$bench_dir/line_count" "$tree"
    run read "$round" "${search[@]}" --read-only -p '#' "$tree"
    ((reference)) && run read-ref "$round" "${search[@]}" --read-only --reference-matcher -p '#' "$tree"
    for entry in "${classes[@]}"; do
        IFS='|' read -r key _ file options <<<"$entry"
        run "read-$key" "$round" "${search[@]}" --read-only -p '#' "$tree"
        # shellcheck disable=SC2086
        run "$key" "$round" "${search[@]}" $options -f "$patterns/$file" "$tree"
        # shellcheck disable=SC2086
        run "$key-one" "$round" "${search[@]}" $options --one-thread -f "$patterns/$file" "$tree"
        if ((reference)); then
            # shellcheck disable=SC2086
            run "$key-ref" "$round" "${search[@]}" $options --reference-matcher \
                -f "$patterns/$file" "$tree"
        fi
    done
done

# Checks: every run read the same levels and reached its end line; fast and literal agree.
expected=$(echo "${counts[read]}" | awk '{print $1}')
if [[ -f "$tree/LEVELS" && "$expected" != "$(cat "$tree/LEVELS")" ]]; then
    echo "bench: the read-only pass read $expected levels, the tree holds $(cat "$tree/LEVELS")" >&2
    exit 1
fi
for key in "${!counts[@]}"; do
    for count in ${counts[$key]}; do
        if [[ "$count" != "$expected" ]]; then
            echo "bench: $key read $count levels, not $expected" >&2
            exit 1
        fi
    done
    if [[ -f "$out/$key.txt" ]] && ! tail -c 40 "$out/$key.txt" | grep -q 'Searching process ends.'; then
        echo "bench: $key did not reach the end line" >&2
        exit 1
    fi
    if grep -q '^Error' "$out/$key.txt" 2>/dev/null; then
        echo "bench: $key reported an error" >&2
        exit 1
    fi
done
for entry in "${classes[@]}"; do
    key="${entry%%|*}"
    for other in one ref; do
        if [[ -f "$out/$key-$other.txt" ]] && ! cmp -s "$out/$key.txt" "$out/$key-$other.txt"; then
            echo "bench: $key: the output differs from the one of $key-$other" >&2
            exit 1
        fi
    done
done

# The matcher alone, literal and fast, on the levels of the same tree.
matcher_csv="$out/matcher.csv"
echo "== the matcher alone" >&2
"$bench_dir/matcher_benchmark" --benchmark_format=csv --benchmark_min_time=0.5 \
    --benchmark_repetitions=3 --benchmark_report_aggregates_only=true \
    "$tree" >"$matcher_csv" 2>"$out/matcher.err"


us() { echo "${times[$1]}" | median; }
cat_us=$(us cat)
native_us=$(us native)
# Every read-only pass of the run, the ones beside the classes too.
all_read=${times[read]}
for entry in "${classes[@]}"; do
    all_read+=${times[read-${entry%%|*}]}
done
times[read]=$all_read
read_us=$(us read)
# paired A B: the median over the rounds of A's time over B's time in the same round.
paired() {
    paste <(echo "${times[$1]}" | tr ' ' '\n' | grep .) <(echo "${times[$2]}" | tr ' ' '\n' | grep .) |
        awk '{print $1 / $2}' | median
}

echo
echo "Tree: $tree_name: $expected levels, $(awk -v b="$bytes" 'BEGIN {printf "%.1f", b / 1e6}') MB" \
    "in $(find "$tree" -type f | wc -l) files; median of $runs run(s)"
echo
printf '| %-36s | %8s | %9s | %7s | %7s | %7s | %8s | %8s | %8s | %7s |\n' \
    "pass" "seconds" "levels/s" "MB/s" "x read" "x cat" "1 thread" "literal" "matcher" "peak KB"
printf '|%s|%s:|%s:|%s:|%s:|%s:|%s:|%s:|%s:|%s:|\n' "$(printf -- '-%.0s' $(seq 38))" \
    "$(printf -- '-%.0s' $(seq 9))" "$(printf -- '-%.0s' $(seq 10))" "$(printf -- '-%.0s' $(seq 8))" \
    "$(printf -- '-%.0s' $(seq 8))" "$(printf -- '-%.0s' $(seq 8))" "$(printf -- '-%.0s' $(seq 9))" \
    "$(printf -- '-%.0s' $(seq 9))" "$(printf -- '-%.0s' $(seq 9))" "$(printf -- '-%.0s' $(seq 8))"
row() {
    local label="$1" key="$2" literal="${3:-}" matcher="${4:-}" one="" overRead
    local t
    t=$(us "$key")
    overRead=$(awk -v t="$t" -v r="$read_us" 'BEGIN {print t / r}')
    if [[ -n "${times[read-$key]:-}" ]]; then
        overRead=$(paired "$key" "read-$key")
    fi
    if [[ -n "${times[$key-one]:-}" ]]; then
        one=$(printf '%.2f' "$(paired "$key-one" "read-$key")")
    fi
    LABEL="$label" awk -v t="$t" -v n="$expected" -v b="$bytes" -v x="$overRead" -v c="$cat_us" \
        -v one="$one" -v lit="$literal" -v m="$matcher" -v p="${peaks[$key]:-}" 'BEGIN {
        l = ENVIRON["LABEL"]
        printf "| %-36s | %8.3f | %9.0f | %7.1f | %7.2f | %7.2f | %8s | %8s | %8s | %7s |\n",
            l, t / 1e6, n / (t / 1e6), b / 1e6 / (t / 1e6), x, t / c, one, lit, m, p }'
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.1fx", a / b}'; }
matcher_ratio() {
    awk -F, -v k="$1" '
        $1 ~ "BM_Matcher/" k "/literal_median\"?$" {lit = $4}
        $1 ~ "BM_Matcher/" k "/fast_median\"?$" {fast = $4}
        END {if (lit && fast) printf "%.1fx", lit / fast}' "$matcher_csv"
}
row "cat \| wc -l" cat
row "native line count (read, memchr)" native
if ((reference)); then
    row "read-only pass" read "$(ratio "$(us read-ref)" "$read_us")"
    row "read-only pass, literal reader" read-ref
else
    row "read-only pass" read
fi
for entry in "${classes[@]}"; do
    IFS='|' read -r key label _ _ <<<"$entry"
    literal=""
    if ((reference)); then
        literal=$(printf '%.1fx' "$(paired "$key-ref" "$key")")
    fi
    row "$label" "$key" "$literal" "$(matcher_ratio "$key")"
done
echo
echo "x read: time over the read-only pass run just before it, median over the rounds; the search"
echo "reads ahead on a second thread. x cat: median time over that of cat | wc -l. 1 thread: the same"
echo "search on one thread (--one-thread) over the read-only pass beside it. literal: the whole search"
echo "with the literal reader and matcher (on one thread) over the same with the fast ones, in each"
echo "round. matcher: the matcher alone, literal over fast in CPU time (Google Benchmark, medians"
echo "of 3, on the levels of the same tree)."
