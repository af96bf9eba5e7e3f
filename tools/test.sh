#!/usr/bin/env bash
# Installs what is needed, then runs these stages in order:
#   format   the sources' layout (clang-format 14)
#   release, debug, asan
#            build and run every test headless, each on a private X display
#            with a window manager (asan: address + undefined sanitizers);
#            release also builds the benchmarks
#   aarch64  the ARM64 build, its tests under qemu
#   web      the WebAssembly page in chromium and the companion under Node
#   fuzz     a short pass of every fuzz target
#   windows  the Windows build, its tests under wine
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/install-deps.sh
echo "== format"
bash tools/check-format.sh
for preset in release debug asan; do
    echo "== $preset"
    # Release builds the benchmarks too, so that they keep compiling;
    # tools/figures.sh runs them.
    options=()
    [ "$preset" = release ] && options=(-DBRENVIX_BENCH=ON)
    cmake --preset "$preset" "${options[@]}"
    cmake --build --preset "$preset"
    bash tools/with-display.sh ctest --preset "$preset"
done
# ARM64: cross-built, its tests run under qemu-aarch64; its batch test
# compares the answers with the Release brenvix-mix above.
echo "== aarch64"
cmake --preset aarch64
cmake --build --preset aarch64
ctest --preset aarch64
# Brenvix in the browser: the WebAssembly page in chromium and the
# WebAssembly companion against the native one built above.
echo "== web"
bash tools/web.sh test
# A short bounded fuzz pass; docs/hardening.md says how to fuzz for long.
echo "== fuzz"
RUNS="${FUZZ_RUNS:-500000}" bash tools/fuzz.sh
# Windows: cross-built with mingw-w64, its tests run under wine in a prefix
# made for the run, on a private display; the batch answers are compared
# with the Release brenvix-mix above.
echo "== windows"
bash tools/windows.sh test
echo "All tests passed."
