#!/usr/bin/env bash
# Builds boxhound and searches the bundled examples for a box between two walls with a goal
# beyond it, writing the results page beside the program (build/native/cli/output.html).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh --native
cmake -S . -B build/native -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBOXHOUND_TESTS=OFF >/dev/null
cmake --build build/native --parallel 2 --target boxhound >/dev/null

echo "Pattern (examples/patterns/box_in_corridor.xsb):"
sed -n '3,$p' examples/patterns/box_in_corridor.xsb
build/native/cli/boxhound --no-ignore-invalid -f examples/patterns/box_in_corridor.xsb examples/collections
echo
echo "Results page: build/native/cli/output.html"
