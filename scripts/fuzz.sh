#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (build-fuzz, -DKVPS_FUZZ=ON) and runs each for SECONDS
# (default 60) from its seed corpus in fuzz/corpus/<target>/, on a scratch copy so that the
# checked-in corpus stays small. Prints each target's executions; a crash leaves its input as
# build-fuzz/crash-<target>-* and fails the script.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
cmake -S . -B build-fuzz -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKVPS_FUZZ=ON -DKVPS_BUILD_TESTS=OFF -DKVPS_BUILD_BENCH=OFF \
  -DKVPS_BUILD_SHOWCASE=OFF >/dev/null
cmake --build build-fuzz -j "$(nproc)"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
status=0
for corpus in fuzz/corpus/*/; do
  target=$(basename "$corpus")
  mkdir -p "$scratch/$target"
  cp "$corpus"* "$scratch/$target/"
  log="$scratch/$target.log"
  if ASAN_OPTIONS=detect_leaks=1 "build-fuzz/fuzz/kvps-fuzz-$target" -max_total_time="$seconds" \
    -print_final_stats=1 -artifact_prefix="build-fuzz/crash-$target-" "$scratch/$target" >"$log" 2>&1; then
    result=ok
  else
    result=FAILED
    status=1
    grep -m 20 -E 'ERROR|fuzz oracle|SUMMARY|Test unit written' "$log" || true
  fi
  runs=$(grep -m1 'stat::number_of_executed_units' "$log" | awk '{print $2}')
  echo "$target: $result, ${runs:-?} executions in ${seconds}s"
done
exit $status
