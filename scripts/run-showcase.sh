#!/usr/bin/env bash
# Installs what is needed, builds the showcase, writes its document and, when Ghostscript is
# present, renders a PNG preview of every page.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$(nproc)" --target kvps-showcase

mkdir -p out
build/kvps-showcase out/showcase.ps
echo "Wrote out/showcase.ps"
if command -v gs >/dev/null 2>&1; then
  rm -f out/showcase-page-*.png
  gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=png16m -r72 -sOutputFile=out/showcase-page-%02d.png out/showcase.ps
  # The document asks the printer for two copies, so Ghostscript renders every page twice.
  echo "Page previews (each page twice: two copies): $(ls out/showcase-page-*.png | tr '\n' ' ')"
fi
