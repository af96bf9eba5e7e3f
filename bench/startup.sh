#!/usr/bin/env bash
# Start-up figures of brenvix against a bare Qt Widgets window of the same
# size, built and run side by side, alternating, on a private Xvfb display
# with openbox: milliseconds from exec to the window being mapped, and the
# resident memory once shown. A second yardstick, the bare window with one
# line of text, shows what the font stack alone costs. Where the Windows
# build exists (build/windows/bin/brenvix.exe), it is started the same way
# under wine, against the bare Win32 window of that build
# (build/windows/bin/bare_window.exe) when there is one. Prints the medians;
# with STARTUP_SUMMARY=FILE also writes them to FILE as "name ms kB" lines
# (tools/figures.sh reads them).
#   cmake --preset bench && cmake --build --preset bench && bash bench/startup.sh [runs]
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-15}
bin=build/bench/bin
windows_bin=build/windows/bin

if [ -z "${BRENVIX_STARTUP_DISPLAY:-}" ]; then
    BRENVIX_STARTUP_DISPLAY=1 exec bash tools/with-display.sh bash "$0" "$runs"
fi

# brenvix keeps its settings beside itself: run a private copy.
work=$(mktemp -d)
wine_started=
cleanup() {
    if [ -n "$wine_started" ]; then
        wineserver -k 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT
cp "$bin/brenvix" "$bin/bare_window" "$work/"

median() { sort -n | awk '{ a[NR] = $1 } END { print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2 }'; }
ms() { cut -d' ' -f1 "$work/$1.txt" | median; }
kb() { cut -d' ' -f2 "$work/$1.txt" | median; }
ratio() { awk "BEGIN { printf \"%.3f\", $1 / $2 }"; }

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

# The Windows program under wine: a private prefix (made once, kept in the
# build folder) and one wineserver kept up across the runs, so that no run
# pays for starting wine's own services more than another.
if [ -f "$windows_bin/brenvix.exe" ] && command -v wine >/dev/null; then
    export WINEPREFIX="$PWD/build/windows/wine-figures"
    export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    mkdir -p "$work/exe"
    cp "$windows_bin/brenvix.exe" "$work/exe/"
    probes=(exe)
    if [ -f "$windows_bin/bare_window.exe" ]; then
        cp "$windows_bin/bare_window.exe" "$work/exe/"
        probes=(barewin exe)
    fi
    wine_started=1
    wineboot -i >/dev/null 2>&1 || true
    wineserver -p
    # A first run of each warms wine's shared libraries; it is not counted.
    wine "$work/exe/brenvix.exe" >/dev/null 2>&1 &
    sleep 3
    kill $! 2>/dev/null || true
    wait $! 2>/dev/null || true
    for probe in "${probes[@]}"; do : >"$work/$probe.txt"; done
    for i in $(seq "$runs"); do
        for probe in "${probes[@]}"; do
            case $probe in
            exe) program=brenvix.exe ;;
            barewin) program=bare_window.exe ;;
            esac
            "$bin/startup_probe" 700 "$(command -v wine)" "$work/exe/$program" >>"$work/$probe.txt" || true
        done
    done
    echo "brenvix.exe under wine $(wine --version 2>/dev/null):"
    if [ -f "$work/barewin.txt" ]; then
        echo "  exec to mapped (median ms): bare Win32 window $(ms barewin), brenvix.exe $(ms exe), ratio $(ratio "$(ms exe)" "$(ms barewin)")"
        echo "  resident once shown (median kB): bare Win32 window $(kb barewin), brenvix.exe $(kb exe)"
    else
        echo "  exec to mapped (median ms): brenvix.exe $(ms exe) (no bare Win32 window built)"
        echo "  resident once shown (median kB): brenvix.exe $(kb exe)"
    fi
    summary+=("${probes[@]}")
fi

if [ -n "${STARTUP_SUMMARY:-}" ]; then
    for name in "${summary[@]}"; do
        echo "$name $(ms "$name") $(kb "$name")"
    done >"$STARTUP_SUMMARY"
fi
