#!/usr/bin/env bash
# Start-up figures of brenvix against a bare Qt Widgets window of the same
# size, built and run side by side, alternating, on a private Xvfb display
# with openbox: milliseconds from exec to the window being mapped, and the
# resident memory once shown. A second yardstick, the bare window with one
# line of text, shows what the font stack alone costs. Where the Windows
# build exists (build/windows/bin/brenvix.exe), it is started the same way
# under wine (in the prefix of tools/windows.sh), against the bare Win32
# window of that build (build/windows/bin/bare_window.exe) when there is one.
# Prints the medians; with STARTUP_SUMMARY=FILE also writes them to FILE as
# "name ms kB" lines (tools/figures.sh reads them).
#   cmake --preset bench && cmake --build --preset bench && bash bench/startup.sh [runs]
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-15}
bin=build/bench/bin
windows_bin=build/windows/bin

if [ -z "${BRENVIX_STARTUP_DISPLAY:-}" ]; then
    BRENVIX_STARTUP_DISPLAY=1 exec bash tools/with-display.sh bash "$0" "$runs"
fi

median() { sort -n | awk '{ a[NR] = $1 } END { print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2 }'; }
ratio() { awk "BEGIN { printf \"%.3f\", $1 / $2 }"; }

# The Windows programs, run by the branch below inside the wine prefix that
# tools/windows.sh makes (one wineserver kept up across the runs, so that no
# run pays for starting wine more than another): "<ms> <kB>" lines into
# $BRENVIX_STARTUP_WINE/<name>.txt.
if [ -n "${BRENVIX_STARTUP_WINE:-}" ]; then
    out=$BRENVIX_STARTUP_WINE
    probes=(exe)
    [ -f "$out/bare_window.exe" ] && probes=(barewin exe)
    # A first start of each warms wine's own libraries; it is not counted.
    for probe in "${probes[@]}"; do
        program=brenvix.exe
        [ "$probe" = barewin ] && program=bare_window.exe
        "$bin/startup_probe" 700 "$(command -v wine)" "$out/$program" >/dev/null || true
        : >"$out/$probe.txt"
    done
    for i in $(seq "$runs"); do
        for probe in "${probes[@]}"; do
            program=brenvix.exe
            [ "$probe" = barewin ] && program=bare_window.exe
            "$bin/startup_probe" 700 "$(command -v wine)" "$out/$program" >>"$out/$probe.txt" || true
        done
    done
    exit 0
fi

# brenvix keeps its settings beside itself: run a private copy.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$bin/brenvix" "$bin/bare_window" "$work/"
ms() { cut -d' ' -f1 "$work/$1.txt" | median; }
kb() { cut -d' ' -f2 "$work/$1.txt" | median; }

: >"$work/brenvix.txt"
: >"$work/bare.txt"
: >"$work/text.txt"
for i in $(seq "$runs"); do
    "$bin/startup_probe" 700 "$work/bare_window" >>"$work/bare.txt"
    "$bin/startup_probe" 700 "$work/brenvix" >>"$work/brenvix.txt"
    "$bin/startup_probe" 700 "$work/bare_window" --text >>"$work/text.txt"
done
rm -f "$work/brenvix.INI" # SIGTERM writes nothing, but be sure

echo "runs: $runs each, alternating"
for yardstick in bare text; do
    echo "brenvix against $yardstick:"
    echo "  exec to mapped (median ms): $yardstick $(ms $yardstick), brenvix $(ms brenvix), ratio $(ratio "$(ms brenvix)" "$(ms $yardstick)")"
    echo "  resident once shown (median kB): $yardstick $(kb $yardstick), brenvix $(kb brenvix), difference $(($(kb brenvix) - $(kb $yardstick))) kB"
done
summary=(brenvix bare text)

if [ -f "$windows_bin/brenvix.exe" ] && command -v wine >/dev/null; then
    cp "$windows_bin/brenvix.exe" "$work/"
    [ -f "$windows_bin/bare_window.exe" ] && cp "$windows_bin/bare_window.exe" "$work/"
    BRENVIX_STARTUP_WINE="$work" bash tools/windows.sh run bash "$0" "$runs"
    echo "brenvix.exe under wine:"
    if [ -f "$work/barewin.txt" ]; then
        echo "  exec to mapped (median ms): bare Win32 window $(ms barewin), brenvix.exe $(ms exe), ratio $(ratio "$(ms exe)" "$(ms barewin)")"
        echo "  resident once shown (median kB): bare Win32 window $(kb barewin), brenvix.exe $(kb exe)"
        summary+=(barewin exe)
    else
        echo "  exec to mapped (median ms): brenvix.exe $(ms exe) (no bare Win32 window built)"
        echo "  resident once shown (median kB): brenvix.exe $(kb exe)"
        summary+=(exe)
    fi
fi

if [ -n "${STARTUP_SUMMARY:-}" ]; then
    for name in "${summary[@]}"; do
        echo "$name $(ms "$name") $(kb "$name")"
    done >"$STARTUP_SUMMARY"
fi
