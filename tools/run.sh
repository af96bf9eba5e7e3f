#!/usr/bin/env bash
# Installs what is needed, builds the Release configuration and starts Brenvix.
# Its settings file, brenvix.INI, lives beside the program in build/release/bin.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/install-deps.sh
cmake --preset release
cmake --build --preset release --target brenvix
exec build/release/bin/brenvix
