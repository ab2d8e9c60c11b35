#!/usr/bin/env bash
# Sets up a Debian machine, builds the test build (AddressSanitizer and
# UndefinedBehaviorSanitizer) with the benchmarks, and runs the whole suite.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs=$(nproc)

# Fuzz targets (clang's libFuzzer), each run briefly on its seed corpus.
if command -v clang++ >/dev/null 2>&1; then
  cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DLANTERNFALL_FUZZ=ON >/dev/null
  cmake --build build/fuzz --target fuzz_all -j"$jobs"
  bash scripts/run-fuzzers.sh build/fuzz
fi

cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DLANTERNFALL_SANITIZE=ON -DLANTERNFALL_TESTS=ON -DLANTERNFALL_BENCH=ON >/dev/null
cmake --build build/test -j"$jobs"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
ctest --test-dir build/test --output-on-failure -j"$jobs" --timeout 600
