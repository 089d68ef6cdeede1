#!/usr/bin/env bash
# Installs the Debian packages the desktop build and tests need; quick when all are there.
set -euo pipefail
pkgs=(build-essential cmake ninja-build pkg-config libsdl2-dev libepoxy-dev libglm-dev libbullet-dev
  libfreetype-dev libfontconfig-dev libopenal-dev nlohmann-json3-dev libstb-dev libgtest-dev libgmock-dev
  libbenchmark-dev libegl-dev libgl-dev libgles-dev libgl1-mesa-dri libegl-mesa0 fonts-noto-cjk fonttools
  xvfb xauth clang-format python3)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO=sudo
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
