#!/usr/bin/env bash
# Runs N random documents through Ghostscript: seeds FIRST to FIRST+N-1 (FIRST defaults to 1) of
# the random-document test, split over parallel shards (KVPS_JOBS, default 4). Needs a built
# test binary (BUILD_DIR, default build). KVPS_KEEP_FAILED=<directory> keeps each refused file
# there. Each failing seed is reduced to the fewest of its calls that still fail (delta
# debugging, build/tests/kvps-random-reduce), which are printed; it reruns alone with
#   KVPS_RANDOM_SEEDS=<seed>-<seed> build/tests/kvps-tests --gtest_filter='PSRandomDrawing/*'
set -euo pipefail
cd "$(dirname "$0")/.."

count=${1:?usage: scripts/random-documents.sh N [FIRST] [BUILD_DIR]}
first=${2:-1}
build=${3:-build}
jobs=${KVPS_JOBS:-4}
binary="$build/tests/kvps-tests"
if [[ ! -x "$binary" ]]; then
  echo "no test binary at $binary: build the tests first" >&2
  exit 2
fi
last=$((first + count - 1))
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT

pids=()
for ((shard = 0; shard < jobs; ++shard)); do
  KVPS_RANDOM_SEEDS="$first-$last" GTEST_TOTAL_SHARDS=$jobs GTEST_SHARD_INDEX=$shard \
    "$binary" --gtest_filter='PSRandomDrawing/Documents.*' >"$logs/$shard.log" 2>&1 &
  pids+=($!)
done
status=0
for pid in "${pids[@]}"; do
  wait "$pid" || status=1
done
passed=$(cat "$logs"/*.log | grep -c '^\[       OK \]' || true)
if [[ $status -ne 0 ]]; then
  grep -h -B30 '^\[  FAILED  \].*Seed' "$logs"/*.log | grep -v '^kvps warning' | head -200
  failed=$(grep -h '^\[  FAILED  \].*Seed[0-9]' "$logs"/*.log | sed -E 's/.*Seed([0-9]+).*/\1/' | sort -un)
  for seed in $failed; do
    echo "reducing seed $seed:"
    "$build/tests/kvps-random-reduce" "$seed" 2>/dev/null || true
  done
fi
echo "random documents, seeds $first-$last: $passed of $count rendered without error"
[[ $status -eq 0 && $passed -eq $count ]]
