#!/usr/bin/env bash
# Every performance figure of Brenvix in one table, each beside its
# yardstick, measured in one run (bench/figures.mjs): builds the bench preset
# and the web build as needed, then measures. RUNS (default 15) is the number
# of runs of each figure and of its yardstick. The table goes to standard
# output in Markdown, progress to standard error.
#   bash tools/figures.sh [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-15}

echo "figures: building the bench preset and the web build" >&2
cmake --preset bench >/dev/null
cmake --build --preset bench --target keystroke_bench batch_bench keystroke_loop brenvix bare_window startup_probe >&2
bash tools/web.sh build >&2
node bench/figures.mjs "$runs"
