#!/usr/bin/env bash
# Saves a picture of the main window, frame included, as it shows on a private
# X display (Xvfb at 96 dpi with openbox): docs/screenshot.png by default.
set -euo pipefail
cd "$(dirname "$0")/.."
out="${1:-docs/screenshot.png}"

bash tools/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target brenvix_screenshot
mkdir -p "$(dirname "$out")"
bash tools/with-display.sh build/release/bin/brenvix_screenshot "$out"
echo "Saved $out"
