#!/usr/bin/env bash
# Installs what is needed, checks the sources' formatting, then builds and
# runs every test headless: the Release, Debug and sanitizer (address + undefined) builds, each on a private
# X display with a window manager; then the ARM64 build under qemu; then a
# short pass of every fuzz target; then the Windows build under wine.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/install-deps.sh
echo "== format"
bash tools/check-format.sh
for preset in release debug asan; do
    echo "== $preset"
    cmake --preset "$preset"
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
# A short bounded fuzz pass (about a minute of fuzzing); docs/hardening.md says how
# to fuzz for long.
echo "== fuzz"
RUNS="${FUZZ_RUNS:-500000}" bash tools/fuzz.sh
# Windows: cross-built with mingw-w64, its tests run under wine in a prefix
# made for the run, on a private display; the batch answers are compared
# with the Release brenvix-mix above.
echo "== windows"
bash tools/windows.sh test
echo "All tests passed."
