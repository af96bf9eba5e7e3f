#!/usr/bin/env bash
# Renders the icon's PNG sizes from icons/brenvix.svg, the Windows icon
# brenvix.ico from four of them, and the web page's app icons into
# web/site/icons/. They are committed, so a build needs none of the tools;
# run this after changing the drawing.
# Needs rsvg-convert (Debian package librsvg2-bin), icotool (icoutils), and
# for the web page's icons pngquant and zopflipng (zopfli).
set -euo pipefail
cd "$(dirname "$0")/icons"
for size in 16 32 48 64 128 256; do
    rsvg-convert --width "$size" --height "$size" brenvix.svg --output "brenvix-$size.png"
done
# Windows' sizes for the task bar, the title bar and Explorer; 256 is kept as
# PNG inside the .ico, as Windows expects of that size.
icotool -c -o brenvix.ico brenvix-16.png brenvix-32.png brenvix-48.png -r brenvix-256.png

# The web page's app icons travel to every visitor, so they are reduced to
# 16 colours without dithering (whose noise compresses badly) and packed as
# tightly as PNG allows. The maskable one, which a phone crops to its own
# shape, sets the drawing on a full-bleed face colour inside the middle 80%
# that every crop keeps.
web="../../web/site/icons"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
{
    echo '<svg xmlns="http://www.w3.org/2000/svg" width="128" height="128" viewBox="0 0 128 128">'
    echo '<rect width="128" height="128" fill="#d4d0c8"/>'
    echo '<g transform="translate(64 64) scale(0.66) translate(-69.5 -65)">'
    sed -n '/<svg /,/<\/svg>/p' brenvix.svg | sed '1d;$d' | grep -v '<title>'
    echo '</g>'
    echo '</svg>'
} >"$scratch/maskable.svg"
pack() {
    rsvg-convert --width "$2" --height "$2" "$1" --output "$scratch/full.png"
    pngquant --force --speed 1 --strip --nofs 16 "$scratch/full.png" --output "$scratch/reduced.png"
    zopflipng -y -m "$scratch/reduced.png" "$3" >/dev/null
}
pack brenvix.svg 192 "$web/brenvix-192.png"
pack brenvix.svg 512 "$web/brenvix-512.png"
pack "$scratch/maskable.svg" 512 "$web/brenvix-maskable-512.png"
