#!/usr/bin/env bash
# Installs every Debian package that building, testing and running kvps needs. Quick when all
# of them are present: apt is only asked when something is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libgtest-dev googletest libbenchmark-dev
  libssl-dev zlib1g-dev libdeflate-dev
  libfreetype-dev libharfbuzz-dev libfontconfig-dev libjpeg62-turbo-dev libpoppler-private-dev
  fonts-urw-base35 fonts-dejavu-core fonts-dejavu-extra fonts-liberation2
  fonts-droid-fallback fonts-lohit-deva fonts-noto-cjk
  ghostscript psutils poppler-utils poppler-data fontconfig time
  libcairo2-dev
  libpoppler-private-dev
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -ne 0 ]; then
  sudo=sudo
else
  sudo=
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
