#!/usr/bin/env bash
# Lists the headers that kvps.h reaches, as the compiler sees them.
#   scripts/public-headers.sh --cmake > cmake/PublicHeaders.cmake   rewrites the installed list
#   scripts/public-headers.sh [platform-root ps-root]               prints "<root> <path>" lines
# The second form reads the source tree by default; the consumer test gives it the installed
# include roots. An include that cannot be found is printed as "missing <path>" (g++ -MG), so a
# header left out of the installed list shows by name.
set -euo pipefail

cmake_form=false
if [ "${1:-}" = "--cmake" ]; then
  cmake_form=true
  shift
fi
source_tree=$(cd "$(dirname "$0")/.." && pwd)
platform_root=$(cd "${1:-$source_tree/platform}" && pwd)
ps_root=$(cd "${2:-$source_tree/ps}" && pwd)

list_headers() {
  # -MM leaves out system headers; -MG lists an include it cannot find as it is written.
  "${CXX:-c++}" -std=c++20 -MM -MG -I"$platform_root" -I"$ps_root" -x c++ "$ps_root/kvps.h" \
    | tr ' \\' '\n\n' | grep '\.h$' \
    | while read -r header; do
        case "$header" in
          "$platform_root"/*) echo "platform ${header#"$platform_root"/}" ;;
          "$ps_root"/*) echo "ps ${header#"$ps_root"/}" ;;
          *) echo "missing $header" ;;
        esac
      done | LC_ALL=C sort -u
}

if ! $cmake_form; then
  list_headers
  exit 0
fi

headers=$(list_headers)
if grep -q '^missing ' <<<"$headers"; then
  echo "kvps.h reaches headers that do not exist:" >&2
  grep '^missing ' <<<"$headers" >&2
  exit 1
fi
cmake_list() {
  echo "set($1"
  grep "^$2 " <<<"$headers" | sed 's/^[a-z]* /  /'
  echo ")"
}
cat <<'HEADER'
# The headers a consumer gets: exactly those ps/kvps.h reaches, relative to their include root.
# Written by scripts/public-headers.sh --cmake; the consumer test fails when they drift apart.
HEADER
cmake_list KVPS_PLATFORM_PUBLIC_HEADERS platform
cmake_list KVPS_PUBLIC_HEADERS ps
