#!/usr/bin/env bash
# Writes the seed corpora of the font and converter fuzz targets into fuzz/corpus/: subsets of
# the system fonts scripts/install-deps.sh installs (kvps-fuzz-seeds, built by scripts/fuzz.sh
# in build-fuzz) and PDF files that Ghostscript's PDF writer makes of the library's own
# documents, uncompressed so that mutations meet the file's structure.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build-fuzz}
documents=$(mktemp -d)
trap 'rm -rf "$documents"' EXIT
"$build/fuzz/kvps-fuzz-seeds" fuzz/corpus "$documents"
mkdir -p fuzz/corpus/pdf-converter
for document in "$documents"/*.ps; do
  gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pdfwrite -dCompressPages=false -dCompressFonts=false \
    -sOutputFile="fuzz/corpus/pdf-converter/$(basename "$document" .ps).pdf" "$document"
done
