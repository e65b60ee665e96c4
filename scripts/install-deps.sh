#!/usr/bin/env bash
# Installs every Debian package the build, the tests, the fuzzers and the interop checks need.
set -euo pipefail
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev libqt6opengl6-dev libgl-dev libglu1-mesa-dev
  libjpeg-dev libpng-dev libdeflate-dev libtiff-dev libgif-dev libwmf-dev fonts-urw-base35
  libgtest-dev libgmock-dev libcli11-dev libbenchmark-dev
  xvfb xauth libgl1-mesa-dri
  clang libclang-rt-14-dev clang-format
  imagemagick admesh assimp-utils hp2xx linuxcnc-uspace
  python3-numpy python3-pil  # image-to-gcode, for bench/image_to_gcode_run.py
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ "${#missing[@]}" -gt 0 ]; then
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
