#!/usr/bin/env bash
# Converter benchmark: kvps-pdf2ps beside pdftops -level3 and pdftocairo -ps on the sample
# (out/sample.pdf) and on generated reports of 100 and 200 pages (bench/pdf2ps-document.ps,
# three embedded fonts, a chart and an image on every page). For each converter and input:
# the median of three runs' wall time, pages per second, output bytes and peak memory.
#   bench/pdf2ps.sh [WORK-DIRECTORY]     (default out/bench)
set -euo pipefail
cd "$(dirname "$0")/.."

# Installs, builds and makes out/sample.pdf.
scripts/run-pdf2ps.sh >/dev/null

work=${1:-out/bench}
mkdir -p "$work"
# Ghostscript looks a relative font map up on its own search path, not here.
work=$(cd "$work" && pwd)
converter=build/tools/pdf2ps/kvps-pdf2ps
runs=3

# The TrueType heading font comes from the installed fonts, by name.
printf '/DejaVuSerif (%s) ;\n' "$(fc-match -f '%{file}' 'DejaVu Serif:style=Book')" >"$work/Fontmap"
for pages in 100 200; do
  gs -q -dSAFER -dBATCH -dNOPAUSE -dPages=$pages -sFONTMAP="$work/Fontmap" --permit-file-read=/usr/share/fonts/ \
    -sDEVICE=pdfwrite -sOutputFile="$work/report-$pages.pdf" bench/pdf2ps-document.ps
done

# name IN OUT -> -: sets `command` to the command line that converts IN into OUT
set_command() {
  case $1 in
    kvps-pdf2ps) command=("$converter" -q "$2" "$3") ;;
    pdftops) command=(pdftops -level3 "$2" "$3") ;;
    pdftocairo) command=(pdftocairo -ps "$2" "$3") ;;
  esac
}

# Numbers, one a line -> their median.
median() {
  sort -g | awk '{ value[NR] = $1 } END { print value[int((NR + 1) / 2)] }'
}

printf '%-16s %-12s %6s %9s %9s %12s %10s\n' input converter pages seconds pages/s bytes peak-KiB
for input in out/sample.pdf "$work/report-100.pdf" "$work/report-200.pdf"; do
  pages=$(pdfinfo "$input" | awk '/^Pages:/ { print $2 }')
  declare -A seconds bytes
  for name in kvps-pdf2ps pdftops pdftocairo; do
    output="$work/$(basename "${input%.pdf}")-$name.ps"
    set_command "$name" "$input" "$output"
    : >"$work/seconds.txt"
    : >"$work/peaks.txt"
    for _ in $(seq $runs); do
      start=$EPOCHREALTIME
      /usr/bin/time -v -o "$work/time.txt" "${command[@]}"
      end=$EPOCHREALTIME
      awk -v start="$start" -v end="$end" 'BEGIN { print end - start }' >>"$work/seconds.txt"
      awk -F': ' '/Maximum resident set size/ { print $2 }' "$work/time.txt" >>"$work/peaks.txt"
    done
    seconds[$name]=$(median <"$work/seconds.txt")
    bytes[$name]=$(stat -c %s "$output")
    printf '%-16s %-12s %6d %9.3f %9.1f %12d %10d\n' "$(basename "$input")" "$name" "$pages" "${seconds[$name]}" \
      "$(awk -v pages="$pages" -v seconds="${seconds[$name]}" 'BEGIN { print pages / seconds }')" "${bytes[$name]}" \
      "$(median <"$work/peaks.txt")"
  done
  # The targets: at most half of pdftocairo's time, at most its bytes.
  awk -v time="${seconds[kvps-pdf2ps]}" -v peerTime="${seconds[pdftocairo]}" -v size="${bytes[kvps-pdf2ps]}" \
    -v peerSize="${bytes[pdftocairo]}" 'BEGIN {
      printf "  beside pdftocairo: time %.2f (target <= 0.5), bytes %.2f (target <= 1)\n", time / peerTime, size / peerSize }'
done
