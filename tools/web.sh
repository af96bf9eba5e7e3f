#!/usr/bin/env bash
# Brenvix in the browser.
#   bash tools/web.sh build [CMAKE_OPTIONS...]   the site into build/web/site/,
#                                                brenvix-mix for Node into build/web/cli/
#   bash tools/web.sh serve [PORT]               build, then serve the site on
#                                                http://127.0.0.1:PORT/ (default 8080)
#   bash tools/web.sh test                       build, then run the browser tests
#                                                (Chromium, Firefox, WebKit) and the
#                                                Node tests (tests/web/)
#   bash tools/web.sh figures [LOADS]            build, then print the size and speed figures
#   bash tools/web.sh screenshots                build, then save docs/web-phone.png and
#                                                docs/web-desktop.png
#   bash tools/web.sh audit                      build, then audit the page with
#                                                Lighthouse 12 (fetched by npx, never
#                                                a dependency) as a phone, a desktop
#                                                and a phone held sideways
# Build settings such as -DBRENVIX_SITE_ADDRESS=... go after "build".
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
out="$root/build/web"

# Debian's emscripten runs its optimiser under Node, which must find Debian's
# node modules (acorn) even when the Node in use comes from elsewhere.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"

# Serving needs the build's tools alone; testing and measuring also the
# browsers, playwright-core and puppeteer-core.
install_deps() {
    bash tools/install-deps.sh "$1"
    [ "$1" = web ] && return
    # playwright-core and puppeteer-core, at the locked versions; they drive
    # Debian's chromium and firefox-esr and never download a browser.
    if [ ! -d node_modules/playwright-core ] || [ ! -d node_modules/puppeteer-core ] \
        || [ package-lock.json -nt node_modules/.package-lock.json ]; then
        PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund
    fi
}

build() {
    emcmake cmake -S . -B "$out/cmake" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DBRENVIX_BUILD_TESTS=OFF -DBRENVIX_BUILD_WINDOW=OFF \
        -DBRENVIX_WEB_OUTPUT="$out" "$@" >/dev/null
    cmake --build "$out/cmake"
    echo "Site: $out/site/"
    echo "Companion: $out/cli/brenvix-mix"
}

command=${1:-build}
[ $# -gt 0 ] && shift
case "$command" in
build)
    install_deps web
    build "$@"
    ;;
serve)
    port=${1:-8080}
    install_deps web
    build
    exec node tools/webserve.mjs "$out/site" "$port"
    ;;
test)
    install_deps test
    build
    # WebKit's MiniBrowser needs an X display: a private one.
    bash tools/with-display.sh node --test tests/web/
    ;;
figures)
    install_deps test
    build
    cmake --preset bench >/dev/null
    cmake --build --preset bench --target keystroke_loop
    node bench/web_figures.mjs "$@"
    ;;
screenshots)
    install_deps test
    build
    node tools/web-screenshots.mjs
    ;;
audit)
    build
    node tools/web-audit.mjs
    ;;
*)
    echo "usage: bash tools/web.sh build|serve [PORT]|test|figures [LOADS]|screenshots|audit" >&2
    exit 2
    ;;
esac
