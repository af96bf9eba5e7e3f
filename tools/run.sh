#!/usr/bin/env bash
# Installs what building and running the window needs (no test tools), builds
# the Release programs and starts Brenvix.
# Its settings file, brenvix.INI, lives beside the program in build/run/bin.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/install-deps.sh run
cmake --preset run
cmake --build --preset run --target brenvix
exec build/run/bin/brenvix
