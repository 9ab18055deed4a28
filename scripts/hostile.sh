#!/usr/bin/env bash
# Runs boxhound over hostile folders and pattern files made here, each case in bounded time
# (60 s) and memory (2 GB of address space), and prints what the user sees of each.
#   scripts/hostile.sh [BOXHOUND] [MEGABYTES]   the program (default build/native/cli/boxhound)
#                                               and the size of the one-line file (default 1024)
set -uo pipefail
cd "$(dirname "$0")/.."
program=$(realpath "${1:-build/native/cli/boxhound}")
megabytes=${2:-1024}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# case NAME FOLDER ARGUMENTS...: runs one case and shows its status, time and last lines.
run_case() {
    local name=$1 folder=$2
    shift 2
    local start end status
    start=$(date +%s.%N)
    (ulimit -v 2097152; timeout 60 "$program" --no-html "$@" "$folder" >"$work/out" 2>"$work/err")
    status=$?
    end=$(date +%s.%N)
    printf '== %s: exit %d in %.2f s, %d bytes of output\n' "$name" "$status" \
        "$(echo "$end - $start" | bc)" "$(stat -c %s "$work/out")"
    tail -n 3 "$work/err" | sed 's/^/   err: /'
    grep -v '^\s*$' "$work/out" | grep -v '^[#@$.* +]*$' | tail -n 3 | sed 's/^/   out: /'
}

mkdir -p "$work/utf16" && printf '\xff\xfe' >"$work/utf16/levels.txt" &&
    printf 'Title: x\r\n#####\r\n#@$.#\r\n#####\r\n' | iconv -t UTF-16LE >>"$work/utf16/levels.txt"
run_case "UTF-16 collection" "$work/utf16" -p '$.'

mkdir -p "$work/png" && cp assets/tiles/p_wall.png "$work/png/levels.txt"
run_case "PNG named levels.txt" "$work/png" -p '$.'

mkdir -p "$work/oneline" && head -c "${megabytes}M" /dev/zero | tr '\0' 'x' >"$work/oneline/big.txt"
run_case "${megabytes} MB of one line" "$work/oneline" -p '$.'
rm -rf "$work/oneline"

mkdir -p "$work/empty" && head -c 1000000 /dev/zero | tr '\0' '\n' >"$work/empty/lines.txt"
run_case "a million empty lines" "$work/empty" -p '$.'

mkdir -p "$work/tall" && { echo '#####'; for _ in $(seq 600); do echo '#@$.#'; done; } >"$work/tall/l.txt"
run_case "a level of 600 rows" "$work/tall" -p '$.'

mkdir -p "$work/wide" && { printf '#%.0s' $(seq 10000); echo; } >"$work/wide/l.txt"
run_case "a row of 10,000 characters" "$work/wide" -p '$.'

deep="$work/deep"
for _ in $(seq 200); do deep="$deep/d"; done
mkdir -p "$deep" && printf '#####\n#@$.#\n#####\n' >"$deep/l.txt"
run_case "a tree 200 folders deep" "$work/deep" -p '$.'

mkdir -p "$work/odd" && ln -s "$work/odd" "$work/odd/loop" && mkfifo "$work/odd/x.txt" &&
    printf '#####\n#@$.#\n#####\n' >"$work/odd/closed.txt" && chmod 000 "$work/odd/closed.txt"
run_case "a link loop, a named pipe x.txt, an unreadable file" "$work/odd" -p '$.'

head -c 10000000 /dev/zero | tr '\0' '#' >"$work/pattern10mb"
run_case "a 10 MB pattern text" "$work/utf16" -f "$work/pattern10mb"

head -c 1000000 /dev/zero | tr '\0' 'r' >"$work/million_moves"
run_case "a million-move string" "$work/utf16" -f "$work/million_moves"

for rows in 498 499; do
    { for _ in $(seq $((rows - 1))); do printf 'd'; done; echo; } >"$work/moves$rows"
    run_case "a move string spanning $rows rows" "$work/utf16" -f "$work/moves$rows"
done
