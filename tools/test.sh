#!/usr/bin/env bash
# Builds every test with AddressSanitizer and UndefinedBehaviorSanitizer and runs them with ctest.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
# The folders include each other in their order only; checked before anything is built.
python3 tools/check_folders.py
jobs=$(nproc)
# A new compiler warning fails the build, in the tests' build and in the optimised build of the
# program (some warnings need the optimiser's analysis).
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DZOR_SANITIZE=ON -DZOR_WERROR=ON >/dev/null
cmake --build build-test -j"$jobs"
cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DZOR_TESTS=OFF -DZOR_BENCH=OFF -DZOR_WERROR=ON >/dev/null
cmake --build build-release -j"$jobs"
export SDL_NO_SIGNAL_HANDLERS=1
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
cd build-test
ctest --output-on-failure -j"$jobs" --timeout 300
