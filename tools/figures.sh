#!/usr/bin/env bash
# Every performance figure of Brenvix in one table, each beside its
# yardstick, measured in one run (bench/figures.mjs): builds the bench
# preset, the web build and, where it can, the Windows build as needed, then
# measures. RUNS (default 15) is the number of runs of each figure and of its
# yardstick. The table goes to standard output in Markdown, progress to
# standard error.
#   bash tools/figures.sh [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-15}

echo "figures: building the bench preset and the web build" >&2
cmake --preset bench >/dev/null
cmake --build --preset bench --target keystroke_bench batch_bench keystroke_loop brenvix bare_window startup_probe >&2
# brenvix.exe and its bare Win32 yardstick, where the test set of
# tools/install-deps.sh has brought the mingw-w64 cross compiler and wine.
if command -v x86_64-w64-mingw32-g++-posix >/dev/null && command -v wine >/dev/null; then
    cmake --preset windows -DBRENVIX_BENCH=ON >/dev/null
    cmake --build --preset windows --target brenvix bare_window >&2
fi
bash tools/web.sh build >&2
node bench/figures.mjs "$runs"
