#!/usr/bin/env bash
# Renders packaging/icons/tonlotse.svg into the PNG sizes that are committed beside it.
# Needs rsvg-convert (Debian package librsvg2-bin); run it again after changing the SVG.
set -euo pipefail
cd "$(dirname "$0")/../packaging/icons"
for size in 16 24 32 48 64 128 256; do
    rsvg-convert -w "$size" -h "$size" tonlotse.svg -o "tonlotse_$size.png"
done
