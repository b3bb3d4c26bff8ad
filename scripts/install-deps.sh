#!/usr/bin/env bash
# Installs every Debian 12 package Skylatch needs to build, run and test.
# Idempotent: packages already present are not touched.
set -euo pipefail

packages=(
  # toolchain
  build-essential cmake ninja-build clang libclang-rt-14-dev lld clang-format
  # Qt and platform libraries
  qt6-base-dev qt6-base-dev-tools libgl-dev libx11-dev libx11-xcb-dev libxcb1-dev
  libxcb-keysyms1-dev libxcb-shm0-dev libxcb-damage0-dev libxcb-composite0-dev
  libxcb-xfixes0-dev libxcb-shape0-dev libxcb-xtest0-dev libxtst-dev libpam0g-dev
  libdbus-1-dev
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev libpam-wrapper libpamtest0-dev
  xvfb xauth openbox xdotool xclip x11-utils dbus libglib2.0-bin python3 imagemagick trayer
  desktop-file-utils xcompmgr x11-xserver-utils
  # fonts: system faces and the handwriting face
  fonts-dejavu-core fonts-comic-neue
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "Skylatch needs these Debian packages; install them as root:" >&2
  echo "  apt-get install ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
