#!/usr/bin/env bash
# Installs a kvps build into a temporary prefix and builds tests/consumer against it, once through
# find_package(kvps) and once through pkg-config kvps; each build writes a one-page document.
#   run.sh BUILD_DIR CXX_COMPILER [FLAGS...]     FLAGS go to every compile and link (sanitizers)
# Fails when the installed headers are not exactly those kvps.h reaches (cmake/PublicHeaders.cmake).
set -euo pipefail

build_dir=$1
compiler=$2
shift 2
flags="$*"
here=$(cd "$(dirname "$0")" && pwd)
source_tree=$(cd "$here/../.." && pwd)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix

# Keeps a step's output out of the test log unless the step fails.
quietly() {
  "$@" >"$work/step.log" 2>&1 || { cat "$work/step.log" >&2; return 1; }
}

quietly cmake --install "$build_dir" --prefix "$prefix"

include_root=$prefix/include/kvps
installed=$(cd "$include_root" && find . -name '*.h' | sed 's|^\./||; s|/| |' | LC_ALL=C sort)
reached=$(CXX=$compiler "$source_tree/scripts/public-headers.sh" "$include_root/platform" "$include_root/ps")
if [ "$installed" != "$reached" ]; then
  echo "The installed headers are not those kvps.h reaches (< installed, > reached)." >&2
  echo "Rewrite the list: scripts/public-headers.sh --cmake > cmake/PublicHeaders.cmake" >&2
  diff <(echo "$installed") <(echo "$reached") >&2 || true
  exit 1
fi
echo "Installed $(wc -l <<<"$installed") headers, exactly those kvps.h reaches."

# The program must write one finished page holding its rectangle and its text; when Ghostscript
# is present, the file must also run through it without a word of complaint.
check_document() {
  local document=$work/$2.ps
  "$1" "$document"
  local missing=()
  for line in '%!PS-Adobe-3.0' '%%Pages:1' '%%Page:1 1' '50 50 200 100 rect' '24 /F1 Tf' '%%EOF'; do
    grep -aqF -- "$line" "$document" || missing+=("$line")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "$2: the document lacks: ${missing[*]}" >&2
    exit 1
  fi
  if command -v gs >/dev/null 2>&1; then
    local complaints
    complaints=$(gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=nullpage "$document" 2>&1)
    if [ -n "$complaints" ]; then
      echo "$2: Ghostscript: $complaints" >&2
      exit 1
    fi
  fi
  echo "$2: wrote a one-page document."
}

quietly cmake -S "$here" -B "$work/cmake-build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_CXX_COMPILER="$compiler" -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="$flags" \
  -DCMAKE_PREFIX_PATH="$prefix" -DKVPS_INCLUDE_ROOTS="$include_root/platform;$include_root/ps"
quietly cmake --build "$work/cmake-build"
check_document "$work/cmake-build/kvps-consumer" find_package

pc_dir=$(dirname "$(find "$prefix" -name kvps.pc)")
export PKG_CONFIG_PATH=$pc_dir
# shellcheck disable=SC2046,SC2086  # pkg-config and the flags give word lists
"$compiler" -std=c++20 $flags $(pkg-config --cflags kvps) "$here/main.cpp" -o "$work/pkg-config-consumer" \
  $(pkg-config --libs --static kvps)
check_document "$work/pkg-config-consumer" pkg-config
