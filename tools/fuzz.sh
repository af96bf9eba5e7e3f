#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded number
# of runs from its seed corpus and dictionary.
#   bash tools/fuzz.sh            # 200000 runs per target (about a minute)
#   RUNS=50000000 bash tools/fuzz.sh   # a long run
# New inputs that the fuzzer finds go to build/fuzz/corpus/<target>, never
# into the checked-in seeds.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${RUNS:-200000}

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

for target in build/fuzz/bin/*_fuzz; do
    name=$(basename "$target" _fuzz)
    work=build/fuzz/corpus/$name
    mkdir -p "$work"
    echo "== $name: $runs runs"
    "$target" -runs="$runs" -dict="fuzz/$name.dict" -print_final_stats=1 \
        "$work" "fuzz/corpus/$name" 2>&1 | grep -E 'stat::number_of_executed_units|Done|ERROR|SUMMARY' || true
    # A crash leaves the exit status of the fuzzer; run it again to keep it.
    "$target" -runs=0 "$work" "fuzz/corpus/$name" >/dev/null 2>&1
done
