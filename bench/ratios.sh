#!/usr/bin/env bash
# kvps beside cairo's PostScript surface, as speed ratios that a shared or virtual machine does not
# skew: each round runs a kvps benchmark and then the peer benchmark on the same workload, both
# pinned to one CPU, so that the two timings of a pair share the machine's state of the moment
# (on a host shared with others a whole process can run half as fast as the next one). Prints each
# round's pair and ratio, then for each workload and level the median of the rounds' ratios and
# the ratio of the two programs' fastest rounds (each at the machine's best moment).
#
#   bench/ratios.sh [ROUNDS [CPU [BUILD-DIRECTORY]]]     (defaults: 5 rounds, CPU 0, build)
#
# The kvps figures are vector_bench's default form, text_bench's "kerning off" (cairo's toy text
# does not kern) and image_bench's, at levels 2 and 3.
set -euo pipefail
cd "$(dirname "$0")/.."

rounds=${1:-5}
cpu=${2:-0}
bench=${3:-build}/bench
for program in vector_bench text_bench image_bench peer_bench; do
  if [ ! -x "$bench/kvps-bench-$program" ]; then
    echo "ratios.sh: $bench/kvps-bench-$program is missing (build the project first)" >&2
    exit 1
  fi
done
pinned() { taskset -c "$cpu" "$@"; }

# workload level -> kvps milliseconds, from that benchmark's own lines
kvps_ms() {
  case $1 in
    vector) pinned "$bench/kvps-bench-vector_bench" 5 | awk -v l="level $2:" 'index($0, l) == 1 { print $3 * 1000 }' ;;
    text) pinned "$bench/kvps-bench-text_bench" 9 | awk -v l="level $2, kerning off:" 'index($0, l) == 1 { print $5 }' ;;
    images) pinned "$bench/kvps-bench-image_bench" | awk -v l="level $2:" 'index($0, l) == 1 { print $3 * 1000 }' ;;
  esac
}
# workload level -> cairo milliseconds
peer_ms() {
  local runs=3
  [ "$1" = text ] && runs=9
  [ "$1" = images ] && runs=1
  pinned "$bench/kvps-bench-peer_bench" "$runs" "$1" | awk -v w="$1" -v l="$2:" '$1 == w && $3 == l { print $4 }'
}

results=$(mktemp)
trap 'rm -f "$results"' EXIT
for workload in vector text images; do
  for level in 2 3; do
    for ((round = 1; round <= rounds; ++round)); do
      ours=$(kvps_ms "$workload" "$level")
      theirs=$(peer_ms "$workload" "$level")
      ratio=$(awk -v a="$theirs" -v b="$ours" 'BEGIN { printf "%.1f", a / b }')
      printf '%-6s level %s round %d: kvps %8.2f ms, cairo %8.2f ms, %5s x\n' \
        "$workload" "$level" "$round" "$ours" "$theirs" "$ratio"
      echo "$workload $level $ratio $ours $theirs" >>"$results"
    done
  done
done
echo "CPU $cpu, $rounds rounds: median ratio of the rounds; ratio of the fastest rounds"
for workload in vector text images; do
  for level in 2 3; do
    median=$(awk -v w="$workload" -v l="$level" '$1 == w && $2 == l { print $3 }' "$results" | sort -g |
      awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')
    best=$(awk -v w="$workload" -v l="$level" '$1 == w && $2 == l {
        if (ours == "" || $4 < ours) ours = $4
        if (theirs == "" || $5 < theirs) theirs = $5
      } END { printf "%.1f", theirs / ours }' "$results")
    printf '  %-6s level %s: %5s x; %5s x\n' "$workload" "$level" "$median" "$best"
  done
done
