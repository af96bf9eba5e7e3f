#!/usr/bin/env bash
# Brenvix for 64-bit Windows, cross-built with mingw-w64 and run under wine.
#   bash tools/windows.sh build        configure and build the windows preset (build/windows)
#   bash tools/windows.sh test         build, then run its tests under wine on a private
#                                      display, in a wine prefix made for the run
#   bash tools/windows.sh package      build, then pack build/windows/brenvix-<version>-windows-x86_64.zip
#   bash tools/windows.sh screenshot [FILE]
#                                      build, then save a picture of brenvix.exe's window
#                                      under wine on a private display (docs/windows.png)
#   bash tools/windows.sh run CMD...   run CMD in a fresh private wine prefix (on the current
#                                      display), removed afterwards; e.g. a single test:
#                                      bash tools/with-display.sh bash tools/windows.sh run \
#                                          ctest --preset windows -R settings
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

build() {
    # With the benchmarks: the bare Win32 window that tools/figures.sh
    # measures brenvix.exe against, kept compiling.
    cmake --preset windows -DBRENVIX_BENCH=ON
    cmake --build --preset windows
}

# Everything wine keeps lives in one folder of this run: its prefix (the
# Windows registry and C: drive, 13-20 s to create), HOME and TMPDIR. A
# wineserver kept alive for the whole run makes each program start in a
# tenth of a second instead of seconds; it is ended, and waited for, on
# every way out.
run_in_prefix() {
    job=$(mktemp -d "${TMPDIR:-/tmp}/brenvix-wine.XXXXXX")
    export WINEPREFIX="$job/prefix" HOME="$job/home" TMPDIR="$job/tmp"
    mkdir -p "$HOME" "$TMPDIR" "$WINEPREFIX"
    export WINEDEBUG=-all
    # No .NET or Gecko installers, no menu entries or file associations on
    # the machine that runs the tests.
    export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
    # wine takes its locale from LC_ALL, else LANG: a plain English one.
    export LC_ALL=C.UTF-8
    unset LANG LANGUAGE
    cleanup() {
        exec 9>&- 2>/dev/null || true
        wineserver -k 2>/dev/null || true
        wineserver -w 2>/dev/null || true
        rm -rf "$job"
    }
    trap cleanup EXIT
    wineserver -p
    # The first program in a new prefix makes it (wineboot --init, which also
    # starts wine's services). "wineboot -i" on top of that ran the
    # initialisation a second time and left a second services.exe, after
    # which every restart of the desktop process (whenever no window of the
    # prefix was left open for a second) took 10-25 s instead of a fraction.
    wine cmd /c exit >/dev/null 2>&1
    # The window's face, Tahoma, is drawn by DejaVu Sans, whose text height
    # at 8 pt is Tahoma's 13 pixels. Left to fontconfig, wine takes whichever
    # sans face the machine prefers, Liberation Sans (12 pixels) where it is
    # installed, and the window comes out a twelfth smaller.
    wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v Tahoma /d 'DejaVu Sans' /f >/dev/null 2>&1
    # wine ends its desktop process a second after the last program of the
    # prefix has let go of the desktop, and the next program with a window
    # starts it again and hands it its own output, which CTest then waits to
    # see closed: each window test paid both, seconds on a loaded machine.
    # hold_desktop.exe (tests/win32/holddesktop.cpp) asks for the desktop
    # once, with output of its own, and holds it until its input ends.
    hold=$root/build/windows/bin/hold_desktop.exe
    if [ -f "$hold" ] && [ -n "${DISPLAY:-}" ]; then
        mkfifo "$job/desktop-hold"
        wine "$hold" <"$job/desktop-hold" >"$job/desktop-ready" 2>/dev/null &
        exec 9>"$job/desktop-hold"
        for _ in $(seq 600); do
            grep -q ready "$job/desktop-ready" 2>/dev/null && break
            sleep 0.1
        done
    fi
    "$@" 9>&-
}

case "${1:-}" in
build)
    build
    ;;
test)
    build
    # The batch answers are compared with the Linux build's brenvix-mix.
    if [ ! -x build/release/bin/brenvix-mix ]; then
        cmake --preset release
        cmake --build --preset release --target brenvix-mix
    fi
    bash tools/with-display.sh bash "$root/tools/windows.sh" run ctest --preset windows
    ;;
package)
    build
    (cd build/windows && cpack -G ZIP)
    ;;
screenshot)
    build
    out=$(realpath -m "${2:-docs/windows.png}")
    bash tools/with-display.sh bash "$root/tools/windows.sh" run \
        bash -c 'wine build/windows/bin/win32_screenshot.exe "$(winepath -w "$1")"' screenshot "$out"
    ;;
run)
    shift
    [ $# -gt 0 ] || { echo "usage: $0 run COMMAND [ARGS...]" >&2; exit 2; }
    run_in_prefix "$@"
    ;;
*)
    sed -n '2,14p' "$0" >&2
    exit 2
    ;;
esac
