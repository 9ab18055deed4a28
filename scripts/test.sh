#!/usr/bin/env bash
# Builds Boxhound and runs every test: the core and command-line tests (also under
# AddressSanitizer and UndefinedBehaviorSanitizer, and those that run threads under
# ThreadSanitizer), the results page in headless Chromium, the Debian package installed and run
# as a user would, and the Windows program cross-built with MinGW: the 64-bit build with every
# Windows test under 64-bit Wine on a virtual display, the 32-bit build (the one we ship) with a
# smoke check under Wine and its zip. Each stage's time is printed at its end.
# Each build folder is this script's own, and each configuration names every cached option the
# stage relies on; a stage that finds no test fails.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
jobs=2

# stage "NAME" ends the stage before it, printing its time, and begins NAME; stage alone ends
# the last one.
started=$SECONDS
stageStarted=""
stage() {
    if [[ -n "$stageStarted" ]]; then
        echo "   (stage took $((SECONDS - stageStarted)) s; $((SECONDS - started)) s in all)"
    fi
    stageStarted=$SECONDS
    (($# == 0)) || echo "== $*"
}

stage "house rules: includes point down a floor, the code is formatted"
scripts/check_includes.sh
clang-format --dry-run --Werror $(git ls-files '*.cpp' '*.h')

stage "native build and tests"
cmake -S . -B build/native -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBOXHOUND_WERROR=ON \
    -DBOXHOUND_TESTS=ON -DBOXHOUND_SANITIZE=OFF >/dev/null
cmake --build build/native --parallel "$jobs"
ctest --test-dir build/native --output-on-failure --parallel "$jobs" --no-tests=error

stage "Debian package, installed and run as a user would"
rm -f build/native/boxhound_*.deb
(cd build/native && cpack -G DEB >/dev/null)
deb=$(echo build/native/boxhound_*_"$(dpkg --print-architecture)".deb)
lintian --fail-on error,warning "$deb" 2>/dev/null
bash tests/package/installed_test.sh "$deb" build/native examples

stage "sanitizer build and tests"
cmake -S . -B build/sanitize -DCMAKE_BUILD_TYPE=Debug -DBOXHOUND_WERROR=ON \
    -DBOXHOUND_TESTS=ON -DBOXHOUND_SANITIZE=ON >/dev/null
cmake --build build/sanitize --parallel "$jobs"
ctest --test-dir build/sanitize --output-on-failure --parallel "$jobs" --no-tests=error

stage "ThreadSanitizer build and the tests whose runs use threads"
cmake -S . -B build/tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBOXHOUND_WERROR=ON \
    -DBOXHOUND_TESTS=ON -DBOXHOUND_SANITIZE=OFF -DBOXHOUND_THREAD_SANITIZE=ON >/dev/null
cmake --build build/tsan --parallel "$jobs" --target boxhound core_tests cli_tests dupes_tests
TSAN_OPTIONS=halt_on_error=1 ctest --test-dir build/tsan --output-on-failure --parallel "$jobs" \
    --no-tests=error -R 'Search|CommandLine|Dupes|Catalog|NearDuplicates'

stage "fuzzers: the seeds replayed, then 60 seconds of fuzzing each (clang, build/fuzz)"
scripts/fuzz.sh 60

stage "Windows, 64-bit: build, and the Windows tests under 64-bit Wine"
cmake -S . -B build/windows64 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-x86_64.cmake \
    -DBOXHOUND_WERROR=ON -DBOXHOUND_TESTS=ON -DBOXHOUND_SANITIZE=OFF \
    -DBOXHOUND_NATIVE_CLI="$PWD/build/native/cli/boxhound" >/dev/null
cmake --build build/windows64 --parallel "$jobs"
ctest --test-dir build/windows64 --output-on-failure --timeout 1200 --no-tests=error

# BOXHOUND_WINE32_TESTS=full or smoke chooses the 32-bit suites; by default the full ones run
# only where the kernel runs 32-bit programs itself.
stage "Windows, 32-bit (the program we ship): build, and its smoke check under Wine"
cmake -S . -B build/windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake -DBOXHOUND_WERROR=ON \
    -DBOXHOUND_TESTS=ON -DBOXHOUND_SANITIZE=OFF \
    -DBOXHOUND_WINE32_TESTS="${BOXHOUND_WINE32_TESTS:-auto}" \
    -DBOXHOUND_NATIVE_CLI="$PWD/build/native/cli/boxhound" >/dev/null
cmake --build build/windows --parallel "$jobs"
ctest --test-dir build/windows --output-on-failure --timeout 4000 --no-tests=error

stage "Windows zip"
rm -f build/windows/boxhound-*-win32.zip
(cd build/windows && cpack -G ZIP >/dev/null)
bash tests/package/zip_test.sh build/windows/boxhound-*-win32.zip
stage
