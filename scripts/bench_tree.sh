# bench_tree.sh: the tree the speed benchmarks search, and a timed run over it; sourced by
# scripts/bench.sh, scripts/bench_library.sh and scripts/bench_questions.sh.
#
# prepare_tree WORK PROGRAM BENCH_DIR CORPUS LEVELS sets `tree` and `tree_name`: with CORPUS, the
# folder of collections CORPUS (a corpus of real levels) copied into WORK until it holds at least
# LEVELS levels, with tabs turned into spaces (a tab in a level row ends a run); without it
# (CORPUS empty), a deterministic generated tree of LEVELS levels.
prepare_tree() {
    local work="$1" program="$2" bench_dir="$3" corpus="$4" levels="$5"
    if [[ -n "$corpus" ]]; then
        if [[ ! -d "$corpus" ]]; then
            echo "bench: no folder $corpus" >&2
            exit 2
        fi
        corpus=$(realpath "$corpus")
        tree="$work/corpus-tree"
        # A copy made of another corpus, or for another number of levels, is made again.
        if [[ "$(cat "$tree/.complete" 2>/dev/null)" != "$corpus $levels" ]]; then
            echo "== copying the corpus (tabs to spaces) into $tree" >&2
            rm -rf "$tree"
            copy_corpus() {
                (cd "$corpus" && find . -type f) | while IFS= read -r file; do
                    mkdir -p "$1/$(dirname "$file")"
                    tr '\t' ' ' <"$corpus/$file" >"$1/$file"
                done
            }
            copy_corpus "$tree/copy1"
            local corpus_levels copies copy
            corpus_levels=$("$program" --no-html --read-only --summary -p '#' "$tree/copy1" 2>&1 \
                >/dev/null | sed -n 's/^summary: [0-9]* files, \([0-9]*\) levels.*/\1/p')
            if [[ -z "$corpus_levels" || "$corpus_levels" == 0 ]]; then
                echo "bench: no level found in $corpus" >&2
                exit 2
            fi
            copies=$(((levels + corpus_levels - 1) / corpus_levels))
            for ((copy = 2; copy <= copies; copy++)); do
                copy_corpus "$tree/copy$copy"
            done
            echo "$corpus $levels" >"$tree/.complete"
        fi
        tree_name="the corpus, copied to $(find "$tree" -mindepth 1 -maxdepth 1 -type d | wc -l) copies"
    else
        tree="$work/generated-$levels"
        if [[ ! -f "$tree/LEVELS" ]]; then
            echo "== generating $levels levels into $tree" >&2
            rm -rf "$tree"
            "$bench_dir/make_collection_tree" "$tree" "$levels" >/dev/null
        fi
        tree_name="a generated tree"
    fi
}

# timed KEY COMMAND...: runs a boxhound command, keeps its time in microseconds in `elapsed`,
# its output in $out/KEY.txt and its summary's level count, match count and peak in `levels`,
# `matches` and `peak`; fails unless it read the whole tree and reached the end line, and, when
# `expected` is not empty, read that many levels.
timed() {
    local key="$1"
    shift
    local start end summary
    start=$(date +%s%N)
    "$@" >"$out/$key.txt" 2>"$out/$key.err"
    end=$(date +%s%N)
    elapsed=$(((end - start) / 1000))
    summary=$(grep '^summary:' "$out/$key.err" || true)
    if [[ -z "$summary" ]] || ! tail -c 40 "$out/$key.txt" | grep -q 'Searching process ends.'; then
        echo "bench: $key did not reach its end:" >&2
        cat "$out/$key.err" >&2
        exit 1
    fi
    levels=$(echo "$summary" | awk '{print $4}')
    matches=$(echo "$summary" | awk '{print $6}')
    peak=$(echo "$summary" | awk '{print $8}')
    if [[ -n "$expected" && "$levels" != "$expected" ]]; then
        echo "bench: $key read $levels levels, not $expected" >&2
        exit 1
    fi
}

