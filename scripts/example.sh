#!/usr/bin/env bash
# Builds boxhound and searches the bundled examples for a box between two walls with a goal
# beyond it, writing the results page beside the program (build/example/cli/output.html).
# The build folder is this script's own: scripts/test.sh keeps its builds elsewhere.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh --native
cmake -S . -B build/example -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBOXHOUND_TESTS=OFF >/dev/null
cmake --build build/example --parallel 2 --target boxhound >/dev/null

echo "Pattern (examples/patterns/box_in_corridor.xsb):"
sed -n '3,$p' examples/patterns/box_in_corridor.xsb
build/example/cli/boxhound --no-ignore-invalid -f examples/patterns/box_in_corridor.xsb examples/collections
echo
echo "Results page: build/example/cli/output.html"
