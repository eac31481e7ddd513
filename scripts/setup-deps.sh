#!/usr/bin/env bash
# Installs the Debian 12 packages that building and testing need, when they are missing.
set -euo pipefail

packages=(
    build-essential cmake ninja-build ccache git
    qt6-base-dev qt6-serialport-dev qt6-multimedia-dev libgl1-mesa-dev
    clang libclang-rt-14-dev clang-format pkg-config
    libsndfile1-dev libsoxr-dev libebur128-dev qt6-translations-l10n
    desktop-file-utils appstream man-db dpkg-dev
    sox # only the yardstick of bench_convert
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
echo "Installing: ${missing[*]}" >&2
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
