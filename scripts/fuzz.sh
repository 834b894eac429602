#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (build-fuzz, -DKVPS_FUZZ=ON) and runs each for SECONDS
# (default 60), or until KVPS_FUZZ_RUNS executions, from its seed corpus in fuzz/corpus/<target>/
# (scripts/fuzz-seeds.sh writes the font and PDF seeds), with the format's dictionary in fuzz/
# where one helps, on a scratch copy so that the checked-in corpus stays small. TARGET names
# after SECONDS run only those. Prints each target's
# executions and rate; a crash, leak, timeout or broken oracle leaves its input as
# build-fuzz/crash-<target>-* and fails the script. KVPS_FUZZ_FLAGS adds libFuzzer flags (e.g.
# "-fork=1 -ignore_ooms=1 -ignore_timeouts=1" to go on past a slow or huge input). Leaks inside
# fontconfig's own configuration loading are suppressed (fuzz/lsan.supp says why).
#   scripts/fuzz.sh [SECONDS [TARGET...]]
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
shift || true
runs=${KVPS_FUZZ_RUNS:--1}
cmake -S . -B build-fuzz -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKVPS_FUZZ=ON -DKVPS_BUILD_TESTS=OFF -DKVPS_BUILD_BENCH=OFF \
  -DKVPS_BUILD_SHOWCASE=OFF >/dev/null
cmake --build build-fuzz -j 4

targets=("$@")
if [[ ${#targets[@]} -eq 0 ]]; then
  for corpus in fuzz/corpus/*/; do
    targets+=("$(basename "$corpus")")
  done
fi
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
status=0
for target in "${targets[@]}"; do
  mkdir -p "$scratch/$target"
  cp "fuzz/corpus/$target/"* "$scratch/$target/"
  log="$scratch/$target.log"
  options=()
  case $target in
  type1-font) options=(-dict=fuzz/type1-font.dict) ;;
  truetype-type42 | opentype-cff | embedded-font) options=(-dict=fuzz/sfnt.dict) ;;
  pdf-converter) options=(-dict=fuzz/pdf-converter.dict) ;;
  # Its input only seeds the generator, so a mutated input is an unrelated document: weighing
  # rare features (a fifth of its time) picks nothing better.
  drawing-sequence) options=(-entropic=0) ;;
  esac
  if ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions=fuzz/lsan.supp \
    "build-fuzz/fuzz/kvps-fuzz-$target" -max_total_time="$seconds" -runs="$runs" \
    -timeout=60 -print_final_stats=1 "${options[@]}" ${KVPS_FUZZ_FLAGS:-} -artifact_prefix="build-fuzz/crash-$target-" \
    "$scratch/$target" >"$log" 2>&1; then
    result=ok
  else
    result=FAILED
    status=1
    grep -m 20 -E 'ERROR|fuzz oracle|SUMMARY|Test unit written|what\(\)' "$log" || true
  fi
  # Fork mode prints no final stats: its last progress line ("#N: ... exec/s R ...") counts.
  executions=$(grep -m1 'stat::number_of_executed_units' "$log" | awk '{print $2}' || true)
  rate=$(grep -m1 'stat::average_exec_per_sec' "$log" | awk '{print $2}' || true)
  if [[ -z $executions ]]; then
    progress=$(grep -a -E '^#[0-9]+: ' "$log" | tail -n1 || true)
    executions=$(sed -E 's/^#([0-9]+):.*/\1/' <<<"$progress")
    rate=$(sed -E 's/.*exec\/s ([0-9]+).*/\1/' <<<"$progress")
  fi
  echo "$target: $result, ${executions:-?} executions, ${rate:-?} exec/s"
done
exit $status
