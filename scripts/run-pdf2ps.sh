#!/usr/bin/env bash
# The main job: installs what is needed, builds the converter, converts a PDF to PostScript and,
# with Ghostscript, renders a PNG preview of every converted page.
#   scripts/run-pdf2ps.sh [FILE.pdf]
# Without FILE, the sample is the showcase document turned into PDF by Ghostscript's PDF writer
# (out/sample.pdf).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$(nproc)" --target kvps-pdf2ps kvps-showcase

mkdir -p out
if [ $# -ge 1 ]; then
  input=$1
  name=$(basename "${input%.*}")
else
  build/kvps-showcase out/showcase.ps
  gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pdfwrite -sOutputFile=out/sample.pdf out/showcase.ps
  input=out/sample.pdf
  name=sample
fi

build/tools/pdf2ps/kvps-pdf2ps "$input" "out/$name.ps"
echo "Wrote out/$name.ps from $input"
rm -f "out/$name-page-"*.png
gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=png16m -r72 -sOutputFile="out/$name-page-%02d.png" "out/$name.ps"
echo "Page previews: $(ls "out/$name-page-"*.png | tr '\n' ' ')"
