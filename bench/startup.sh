#!/usr/bin/env bash
# Start-up figures of brenvix against a bare Qt Widgets window of the same
# size, built and run side by side, alternating, on a private Xvfb display
# with openbox: milliseconds from exec to the window being mapped, and the
# resident memory once shown. A second yardstick, the bare window with one
# line of text, shows what the font stack alone costs. Prints the medians.
#   cmake --preset bench && cmake --build --preset bench && bash bench/startup.sh [runs]
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-15}
bin=build/bench/bin

if [ -z "${BRENVIX_STARTUP_DISPLAY:-}" ]; then
    BRENVIX_STARTUP_DISPLAY=1 exec bash tools/with-display.sh bash "$0" "$runs"
fi

# brenvix keeps its settings beside itself: run a private copy.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$bin/brenvix" "$bin/bare_window" "$work/"

median() { sort -n | awk '{ a[NR] = $1 } END { print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2 }'; }

: >"$work/brenvix.txt"
: >"$work/bare.txt"
: >"$work/text.txt"
for i in $(seq "$runs"); do
    "$bin/startup_probe" 700 "$work/bare_window" >>"$work/bare.txt"
    "$bin/startup_probe" 700 "$work/brenvix" >>"$work/brenvix.txt"
    "$bin/startup_probe" 700 "$work/bare_window" --text >>"$work/text.txt"
done
rm -f "$work/brenvix.INI" # SIGTERM writes nothing, but be sure

ms() { cut -d' ' -f1 "$work/$1.txt" | median; }
kb() { cut -d' ' -f2 "$work/$1.txt" | median; }
echo "runs: $runs each, alternating"
for yardstick in bare text; do
    echo "brenvix against $yardstick:"
    echo "  exec to mapped (median ms): $yardstick $(ms $yardstick), brenvix $(ms brenvix), ratio $(awk "BEGIN { printf \"%.3f\", $(ms brenvix) / $(ms $yardstick) }")"
    echo "  resident once shown (median kB): $yardstick $(kb $yardstick), brenvix $(kb brenvix), difference $(($(kb brenvix) - $(kb $yardstick))) kB"
done
