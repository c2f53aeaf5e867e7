#!/usr/bin/env bash
# Installs the Debian packages the build, the programs and the tests need.
# Quiet and quick when everything is already there.
set -euo pipefail

packages=(
  build-essential cmake pkg-config clang libclang-rt-14-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  zlib1g-dev libminizip-dev libpng-dev libfreetype-dev
  libsdl2-dev libepoxy-dev libfltk1.3-dev libgtk-3-dev
  libssl-dev
  xa65 python3 python3-fonttools python3-pil
  libx11-dev libgl-dev
  xvfb openbox x11-utils xdotool imagemagick unzip
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
