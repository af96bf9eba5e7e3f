#!/usr/bin/env bash
# The long comparison of the software extended type with the x87 unit:
# COUNT operations of each of the seven kinds (multiply, divide, add, scale
# by a power of ten, round to an integer, from an integer, compare), bit for
# bit with the error flags, on x86-64. The default, 15 million per kind, is
# 105 million operations, a few minutes on one core of a Release build.
#
#   bash tools/compare-extended.sh                 # 15000000 per kind
#   COUNT=100000000 SEED=7 bash tools/compare-extended.sh
#
# Prints one line per kind and the total; exits non-zero if any bit differed.
set -euo pipefail
cd "$(dirname "$0")/.."

count="${COUNT:-15000000}"
seed="${SEED:-$RANDOM$RANDOM}"
cmake --preset release >/dev/null
cmake --build --preset release --target extended_x87_compare
build/release/bin/extended_x87_compare "$count" "$seed"
