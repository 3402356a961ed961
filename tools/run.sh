#!/usr/bin/env bash
# Builds the game and runs it on the sample game folder the build writes.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DZOR_TESTS=OFF -DZOR_BENCH=OFF >/dev/null
cmake --build build -j"$(nproc)"
cd build/sample
exec ./zor "$@"
