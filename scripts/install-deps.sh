#!/usr/bin/env bash
# Installs every Debian package Brimble builds, tests or plays with. Idempotent: when all are
# present it does nothing, and it refreshes the package index only when it must install.
set -euo pipefail

packages=(
  cmake ninja-build g++ clang clang-format clang-tidy libclang-rt-14-dev
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev
  libpugixml-dev nlohmann-json3-dev libsqlite3-dev libbullet-dev libbox2d-dev
  libfmt-dev libcli11-dev libgtest-dev libgmock-dev libbenchmark-dev libicu-dev
  fonts-wqy-microhei fonts-noto-color-emoji fonts-lxgw-wenkai libfontconfig-dev
  xvfb xauth xdotool sox
  libglib2.0-dev libnotify-dev dbus-daemon
  desktop-file-utils appstream librsvg2-bin dpkg-dev file lintian
  imagemagick  # montage, for the level contact sheets (tools/level_sheet.py)
)
# The browser edition (make web) and its test in a headless browser.
if [ "${1:-}" = "--web" ]; then
  packages+=(emscripten node-acorn python3-fonttools librsvg2-bin chromium dpkg-dev)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
