#!/usr/bin/env bash
# Installs what is needed, then builds and runs every test twice: a plain build and one under
# AddressSanitizer and UndefinedBehaviorSanitizer. The plain build also runs 300 more random
# documents, and a ThreadSanitizer build runs the test that makes documents on eight threads.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
jobs=$(nproc)

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKVPS_WERROR=ON
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"
# Seeds 1 to 40 ran in ctest; 300 more take about 25 seconds on six cores.
KVPS_JOBS=$jobs scripts/random-documents.sh 300 41 build

cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKVPS_SANITIZE=ON -DKVPS_WERROR=ON -DKVPS_BUILD_BENCH=OFF
cmake --build build-sanitize -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-sanitize --output-on-failure -j "$jobs"

cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKVPS_TSAN=ON -DKVPS_WERROR=ON \
  -DKVPS_BUILD_BENCH=OFF -DKVPS_BUILD_SHOWCASE=OFF
cmake --build build-tsan -j "$jobs" --target kvps-tests
TSAN_OPTIONS=halt_on_error=1 build-tsan/tests/kvps-tests --gtest_filter='PSThreads.*'
