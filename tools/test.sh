#!/usr/bin/env bash
# Installs what is needed, then runs these stages in order, prints the time
# each took and ends with a table of them:
#   format   the sources' layout (clang-format 14)
#   release  build everything optimised (the benchmarks too) and run every
#            test; the window tests start private X displays of their own
#   asan     the same unoptimised with assertions, under the address and
#            undefined-behaviour sanitizers
#   aarch64  the ARM64 build, its tests under qemu
#   web      the WebAssembly page in chromium, firefox-esr and WebKit, and
#            the companion under Node
#   fuzz     a short pass of every fuzz target
#   windows  the Windows build, its tests under wine on a private display
set -euo pipefail
cd "$(dirname "$0")/.."

stages=()
seconds=()
# Runs one stage and notes its time; the first failure ends the run.
stage() {
    local name=$1
    shift
    echo "== $name"
    local start=$SECONDS
    "$@"
    local took=$((SECONDS - start))
    stages+=("$name")
    seconds+=("$took")
    printf '== %s took %d min %02d s\n' "$name" $((took / 60)) $((took % 60))
}

build_and_test() {
    local preset=$1
    shift
    cmake --preset "$preset" "$@"
    cmake --build --preset "$preset"
    ctest --preset "$preset"
}

# ARM64: cross-built, its tests run under qemu-aarch64; its batch test
# compares the answers with the Release brenvix-mix.
aarch64() {
    cmake --preset aarch64
    cmake --build --preset aarch64
    ctest --preset aarch64
}

total_start=$SECONDS
stage install bash tools/install-deps.sh
stage format bash tools/check-format.sh
# Release builds the benchmarks too, so that they keep compiling;
# tools/figures.sh runs them.
stage release build_and_test release -DBRENVIX_BENCH=ON
stage asan build_and_test asan
stage aarch64 aarch64
# Brenvix in the browser: the WebAssembly page in chromium and the
# WebAssembly companion against the native one built above.
stage web bash tools/web.sh test
# A short bounded fuzz pass; docs/hardening.md says how to fuzz for long.
stage fuzz env RUNS="${FUZZ_RUNS:-500000}" bash tools/fuzz.sh
# Windows: cross-built with mingw-w64, its tests run under wine in a prefix
# made for the run, on a private display; the batch answers are compared
# with the Release brenvix-mix above.
stage windows bash tools/windows.sh test

echo
echo "| Stage | Time |"
echo "|---|---|"
for i in "${!stages[@]}"; do
    printf '| %s | %d min %02d s |\n' "${stages[$i]}" $((seconds[i] / 60)) $((seconds[i] % 60))
done
total=$((SECONDS - total_start))
printf '| all | %d min %02d s |\n' $((total / 60)) $((total % 60))
echo "All tests passed."
