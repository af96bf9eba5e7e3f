#!/usr/bin/env bash
# Installs what is needed, builds the Release configuration and starts Brenvix.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/install-deps.sh
cmake --preset release
cmake --build --preset release
if [ -x build/release/bin/brenvix ]; then
    exec build/release/bin/brenvix
fi
echo "The calculator core is built; the window comes with the main window work."
