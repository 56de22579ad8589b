#!/usr/bin/env bash
# Installs, with apt-get, the Debian packages the build, the game and the tests need that are missing.
set -euo pipefail
packages=(build-essential cmake ninja-build pkg-config libsdl2-dev libpng-dev zlib1g-dev libvorbis-dev
          libogg-dev libfreetype-dev fonts-ipaexfont-mincho libgtest-dev libbenchmark-dev xvfb xauth libxtst-dev
          libxdamage-dev "$@")
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
