#!/usr/bin/env bash
# Renders the icon's PNG sizes from icons/brenvix.svg. The PNGs are committed,
# so a build needs no SVG renderer; run this after changing the drawing.
# Needs rsvg-convert (Debian package librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")/icons"
for size in 16 32 48 64 128 256; do
    rsvg-convert --width "$size" --height "$size" brenvix.svg --output "brenvix-$size.png"
done
