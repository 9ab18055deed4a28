#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, AddressSanitizer and UndefinedBehaviorSanitizer) in
# build/fuzz, replays each seed corpus, then fuzzes each target, as many at a time as the machine
# has processors (BOXHOUND_FUZZ_JOBS to choose); each target's output is shown when it ends.
#   scripts/fuzz.sh [SECONDS] [TARGET...]    SECONDS per target (default 60); all targets
# New inputs go to build/fuzz/corpus/TARGET, crashes, hangs and leaks to build/fuzz/artifacts
# (the run then fails). Add a finding, once fixed, to fuzz/corpus/TARGET as a regression seed.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
shift || true
targets=("$@")
if ((${#targets[@]} == 0)); then
    targets=(collection pattern solution solutions arguments settings library query)
fi

cmake -S . -B build/fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DBOXHOUND_FUZZ=ON -DBOXHOUND_TESTS=OFF -DBOXHOUND_WERROR=ON >/dev/null
cmake --build build/fuzz --parallel 2

export ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
mkdir -p build/fuzz/artifacts build/fuzz/logs
fuzz_target() {
    local target=$1
    local fuzzer=build/fuzz/fuzz/${target}_fuzzer
    local seeds=fuzz/corpus/$target
    local work=build/fuzz/corpus/$target
    mkdir -p "$work"
    echo "== $target: replaying the seeds"
    "$fuzzer" -runs=0 "$seeds"
    echo "== $target: fuzzing for $seconds s"
    "$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
        -dict="fuzz/$target.dict" -artifact_prefix="build/fuzz/artifacts/$target-" \
        -print_final_stats=1 "$work" "$seeds"
}

jobs=${BOXHOUND_FUZZ_JOBS:-$(nproc)}
declare -A running=()
status=0
# Waits for one target to end, shows its output and notes a failure.
finish_one() {
    local ended=0 pid
    wait -n -p pid || ended=$?
    local target=${running[$pid]}
    unset "running[$pid]"
    cat "build/fuzz/logs/$target.log"
    if ((ended != 0)); then
        echo "== $target: FAILED (status $ended)" >&2
        status=1
    fi
}
for target in "${targets[@]}"; do
    while ((${#running[@]} >= jobs)); do
        finish_one
    done
    fuzz_target "$target" >"build/fuzz/logs/$target.log" 2>&1 &
    running[$!]=$target
done
while ((${#running[@]} > 0)); do
    finish_one
done
exit $status
