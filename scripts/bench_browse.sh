#!/usr/bin/env bash
# Measures the browsable results pages (--browse): what writing them costs over the read-only
# pass and over the default page, side by side in one run; how large they are against the default
# page; and how soon headless Chromium draws their first screen, a later page and a screen further
# down (scripts/browse_timing.js). Then the same first screens for --dupes --similar=90 --browse.
# The tree: as for scripts/bench.sh (--corpus DIR: the corpus copied with tabs made spaces until it
# holds --levels levels; else a generated tree).
#
#   scripts/bench_browse.sh [--corpus DIR] [--runs N] [--levels N] [--pattern P]
set -euo pipefail
cd "$(dirname "$0")/.."

runs=5
corpus=""
levels=67302
pattern='#$'
while (($#)); do
    case "$1" in
    --corpus) corpus="$2"; shift ;;
    --runs) runs="$2"; shift ;;
    --levels) levels="$2"; shift ;;
    --pattern) pattern="$2"; shift ;;
    *) echo "usage: $0 [--corpus DIR] [--runs N] [--levels N] [--pattern P]" >&2; exit 2 ;;
    esac
    shift
done

work=build/bench-browse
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
mkdir -p "$out/page" "$out/browse"
expected=""
timed read "$program" --html=0 --summary --read-only -p '#' "$tree"
expected=$levels

median() { tr ' ' '\n' | grep . | sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", a / b}'; }
for ((round = 1; round <= runs; round++)); do
    echo "== round $round of $runs" >&2
    timed read "$program" --html=0 --summary --read-only -p '#' "$tree"
    read_us=$elapsed
    timed pane "$program" --html=0 --summary -p "$pattern" "$tree"
    pane_us=$elapsed
    timed page "$program" --summary --results "$out/page/output.html" -p "$pattern" "$tree"
    page_us=$elapsed
    timed browse "$program" --summary --browse --results "$out/browse/output.html" -p "$pattern" "$tree"
    browse_us=$elapsed
    paneOverRead+="$(ratio "$pane_us" "$read_us") "
    pageOverRead+="$(ratio "$page_us" "$read_us") "
    browseOverRead+="$(ratio "$browse_us" "$read_us") "
    browseOverPage+="$(ratio "$browse_us" "$page_us") "
done
page_bytes=$(du -sb "$out/page/output.html" | awk '{print $1}')
browse_bytes=$(($(du -sb "$out/browse/output.html" | awk '{print $1}') + $(du -sb "$out/browse/output_files" | awk '{print $1}')))
pages=$(find "$out/browse/output_files" -name 'page-*.html' | wc -l)

echo
echo "Tree: $tree_name: $expected levels, pattern '$pattern': $matches levels shown; median of $runs round(s)"
echo "  over the read-only pass: pane alone $(echo "$paneOverRead" | median)x," \
    "default page $(echo "$pageOverRead" | median)x, browsable pages $(echo "$browseOverRead" | median)x" \
    "($(echo "$browseOverPage" | median)x the default page's run)"
echo "  default page $page_bytes bytes; browsable pages $browse_bytes bytes in all, $pages pages" \
    "($(ratio "$browse_bytes" "$page_bytes") of it)"

if ! command -v chromium >/dev/null || ! command -v node >/dev/null; then
    echo "  (no chromium or node: first screens not measured)"
    exit 0
fi
middle=$(((pages + 1) / 2))
echo "  first screens in headless Chromium, seconds from asking:"
(cd "$out/browse" && node --experimental-websocket "$OLDPWD/scripts/browse_timing.js" \
    output.html output_files/page-1.html#scroll "output_files/page-$middle.html#scroll" \
    "output_files/page-$pages.html" 2>/dev/null | sed 's/^/    /')

rm -rf "$out/dupes"
mkdir -p "$out/dupes"
start=$(date +%s%N)
"$program" --dupes --similar=90 --browse --results "$out/dupes/dupes.html" "$tree" >"$out/dupes/report.txt"
end=$(date +%s%N)
dupes_pages=$(find "$out/dupes/dupes_files" -name 'page-*.html' | wc -l)
echo "  --dupes --similar=90 --browse: $(ratio $(((end - start) / 1000)) 1000000) s, $dupes_pages pages;" \
    "first screens:"
(cd "$out/dupes" && node --experimental-websocket "$OLDPWD/scripts/browse_timing.js" \
    dupes.html dupes_files/page-1.html#scroll "dupes_files/page-$dupes_pages.html" 2>/dev/null |
    sed 's/^/    /')
