#!/usr/bin/env bash
# Renders the icon's PNG sizes from icons/brenvix.svg, and the Windows icon
# brenvix.ico from four of them. They are committed, so a build needs neither
# tool; run this after changing the drawing.
# Needs rsvg-convert (Debian package librsvg2-bin) and icotool (icoutils).
set -euo pipefail
cd "$(dirname "$0")/icons"
for size in 16 32 48 64 128 256; do
    rsvg-convert --width "$size" --height "$size" brenvix.svg --output "brenvix-$size.png"
done
# Windows' sizes for the task bar, the title bar and Explorer; 256 is kept as
# PNG inside the .ico, as Windows expects of that size.
icotool -c -o brenvix.ico brenvix-16.png brenvix-32.png brenvix-48.png -r brenvix-256.png
