#!/usr/bin/env bash
# Installs the Debian 12 packages that Brenvix needs.
#   bash tools/install-deps.sh run    building and running the window only
#   bash tools/install-deps.sh web    building and serving the web page only
#   bash tools/install-deps.sh test   that, and every tool the tests, fuzzers,
#                                     benchmarks and other targets use (the default)
# Uses apt-get as root, sudo otherwise; installs nothing that is already there.
set -euo pipefail

set_name=${1:-test}
case "$set_name" in
run | web | test) ;;
*)
    echo "usage: bash tools/install-deps.sh [run|web|test]" >&2
    exit 2
    ;;
esac

packages=()
if [ "$set_name" = web ]; then
    # The page's build (emscripten, with acorn for its optimiser, driven by
    # CMake and Ninja) and Node for the local server.
    packages+=(cmake ninja-build emscripten node-acorn nodejs)
else
    packages+=(
    # the build
    g++ cmake ninja-build pkg-config
    # the window, and the font its layout is drawn for; fontconfig's headers,
    # as the program starts loading Qt's font configuration itself
    qt6-base-dev libgl-dev fonts-dejavu-core libfontconfig-dev
    )
fi
if [ "$set_name" = test ]; then
    packages+=(
        # the formatting check of the sources
        clang-format-14
        # tests and benchmarks
        libgtest-dev libgmock-dev libbenchmark-dev
        # the locale sources, to compile a "," locale for the separator tests
        locales
        # a private display for the window tests
        xvfb xauth openbox xdotool xclip x11-utils
        # a real X session manager (xsm) to end a session under, with the
        # iceauth it runs; xrandr for a display split into two monitors
        x11-session-utils x11-xserver-utils
        # sans faces that fontconfig puts in place of DejaVu Sans where it is
        # missing, for the window's font tests (Liberation Sans and Mono,
        # Nimbus Sans)
        fonts-liberation2 fonts-urw-base35
        # settings-file fault tests: strace for fault injection, chattr, setpriv
        strace e2fsprogs util-linux
        # the libFuzzer targets: clang 14 and its fuzzer and sanitizer runtimes
        clang-14 libclang-rt-14-dev
        # packaging tests: the desktop entry and AppStream metainfo validators
        desktop-file-utils appstream
        # the native Wayland window (Qt's plugin) and a headless compositor to test it
        qt6-wayland weston
        # reading the window as a screen reader does: the accessibility bus over
        # a private D-Bus session, and Python's AT-SPI bindings
        at-spi2-core dbus-daemon python3-pyatspi
        # hearing the window as a blind user does: Orca, its speech server with
        # the espeak-ng voice (whose sound goes to libao's null output), and
        # dbus-launch for the session they share
        orca speech-dispatcher speech-dispatcher-espeak-ng espeak-ng dbus-x11
        # the ARM64 build: cross compiler, user-mode emulator, GoogleTest sources
        g++-aarch64-linux-gnu qemu-user googletest
        # Brenvix in the browser: emscripten (with acorn for its optimiser),
        # Node for the companion and the tests, terser to minify the page's
        # script, and the three engines people's browsers are built on for
        # the browser tests: chromium, firefox-esr, and WebKitGTK's driver
        # with its MiniBrowser
        emscripten node-acorn nodejs node-terser chromium firefox-esr webkit2gtk-driver
        # Brenvix for Windows: the mingw-w64 cross compiler (posix threads) and
        # wine to run its programs and tests; wine64 is the 64-bit loader that
        # the wine command needs for 64-bit programs, fonts-wine the fonts a
        # window's text needs (only recommended, and recommends stay out)
        g++-mingw-w64-x86-64-posix wine wine64 fonts-wine
        # the Windows archive test reads each .exe's icon and version
        # information with wrestool
        icoutils
    )
    # npm installs playwright-core and puppeteer-core for the browser tests;
    # a Node from another packager brings its own npm and conflicts with
    # Debian's package.
    command -v npm >/dev/null 2>&1 || packages+=(npm)
fi

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
echo "Installing: ${missing[*]}"
"${as_root[@]}" apt-get update -q
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
