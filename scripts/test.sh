#!/usr/bin/env bash
# Builds Boxhound and runs every test: the core and command-line tests (also under
# AddressSanitizer and UndefinedBehaviorSanitizer), the results page in headless Chromium, and
# the Windows program cross-built with MinGW and tested under Wine on a virtual display.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
jobs=2

echo "== house rules: includes point down a floor, the code is formatted"
scripts/check_includes.sh
clang-format --dry-run --Werror $(git ls-files '*.cpp' '*.h')

echo "== native build and tests"
cmake -S . -B build/native -DBOXHOUND_WERROR=ON >/dev/null
cmake --build build/native --parallel "$jobs"
ctest --test-dir build/native --output-on-failure --parallel "$jobs"

echo "== sanitizer build and tests"
cmake -S . -B build/sanitize -DBOXHOUND_WERROR=ON -DBOXHOUND_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build build/sanitize --parallel "$jobs"
ctest --test-dir build/sanitize --output-on-failure --parallel "$jobs"

echo "== Windows build and tests under Wine"
cmake -S . -B build/windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake -DBOXHOUND_WERROR=ON \
    -DBOXHOUND_NATIVE_CLI="$PWD/build/native/cli/boxhound" >/dev/null
cmake --build build/windows --parallel "$jobs"
ctest --test-dir build/windows --output-on-failure --timeout 3600
