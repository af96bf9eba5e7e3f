#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (the `fuzz` preset) and runs each one
# from its seed corpus with its dictionary for a bounded number of runs, then
# prints the runs each target executed. Exits non-zero when any target finds a
# crash, a leak, undefined behaviour, a hang or runaway memory.
#   bash tools/fuzz.sh                         # 200000 runs per target
#   RUNS=500000 bash tools/fuzz.sh             # the short pass of tools/test.sh
#   RUNS=-1 MAX_TIME=3600 bash tools/fuzz.sh   # long: one hour per target
#   TARGETS="inifile ratiotext" bash tools/fuzz.sh
# BUILD_DIR (default build/fuzz) is where the targets are built. New inputs
# go to $BUILD_DIR/corpus/<target>, never into the checked-in seeds, so each
# run goes on from where the last one stopped; the input of a failure is kept
# as $BUILD_DIR/artifacts/<target>/crash-*, and the fuzzer's whole output as
# $BUILD_DIR/logs/<target>.log.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${RUNS:-200000}
max_time=${MAX_TIME:-0}
build=${BUILD_DIR:-build/fuzz}

cmake --preset fuzz -B "$build" >/dev/null
cmake --build "$build"

if [ -n "${TARGETS:-}" ]; then
    targets=()
    for name in $TARGETS; do targets+=("$build/bin/${name}_fuzz"); done
else
    targets=("$build"/bin/*_fuzz)
fi

failed=()
summary=()
for target in "${targets[@]}"; do
    name=$(basename "$target" _fuzz)
    corpus=$build/corpus/$name
    artifacts=$build/artifacts/$name
    log=$build/logs/$name.log
    mkdir -p "$corpus" "$artifacts" "$(dirname "$log")"
    limit=""
    [ "$max_time" != 0 ] && limit=", at most ${max_time}s"
    echo "== $name: runs $runs$limit"
    status=0
    started=$(date +%s%N)
    "$target" -runs="$runs" -max_total_time="$max_time" -timeout=10 \
        -dict="fuzz/$name.dict" -artifact_prefix="$artifacts/" -print_final_stats=1 \
        "$corpus" "fuzz/corpus/$name" >"$log" 2>&1 || status=$?
    executed=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    elapsed_ms=$((($(date +%s%N) - started) / 1000000))
    speed=$((${executed:-0} * 1000 / (elapsed_ms > 0 ? elapsed_ms : 1)))
    if [ "$status" -ne 0 ]; then
        grep -E '^(==[0-9]+==ERROR|SUMMARY|.*runtime error)' "$log" | head -5 || true
        echo "$name FAILED (exit $status); input in $artifacts, output in $log"
        failed+=("$name")
        summary+=("$(printf '%-12s FAILED after %s runs' "$name" "${executed:-?}")")
    else
        summary+=("$(printf '%-12s %12s runs in %6.1f s (%s runs/s), corpus %s inputs' "$name" "$executed" \
            "$(echo "$elapsed_ms" | sed 's/...$/.&/;s/^\./0./')" "$speed" "$(find "$corpus" -type f | wc -l)")")
    fi
done

echo "== fuzzing summary"
printf '%s\n' "${summary[@]}"
if [ ${#failed[@]} -ne 0 ]; then
    echo "Fuzzing found faults in: ${failed[*]}"
    exit 1
fi
