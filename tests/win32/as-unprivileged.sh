#!/usr/bin/env bash
# Runs a test program under wine as the unprivileged user 65534, in a wine
# prefix of that user's own made for the run: wine run as root ignores
# read-only files, so the failures a user meets there show only without root.
#   as-unprivileged.sh <program.exe> [arguments...]
# Already without root, it runs the program in the current prefix. Skips (77)
# where setpriv is missing or the user cannot reach the display.
set -euo pipefail
program=$(readlink -f "$1")
shift
if [ "$(id -u)" != 0 ]; then
    exec wine "$program" "$@"
fi
command -v setpriv >/dev/null || { echo "as-unprivileged: setpriv is missing" >&2; exit 77; }

# In /tmp itself: the other user cannot reach into a private TMPDIR.
job=$(mktemp -d /tmp/brenvix-unprivileged.XXXXXX)
chmod 0755 "$job"
mkdir -p "$job/home" "$job/bin"
# The program copies brenvix.exe from its own folder.
cp "$program" "$(dirname "$program")/brenvix.exe" "$job/bin/"
chown -R 65534:65534 "$job/home"
as_user() {
    setpriv --reuid=65534 --regid=65534 --clear-groups \
        env -i PATH="$PATH" DISPLAY="${DISPLAY:-}" HOME="$job/home" TMPDIR="$job/home" \
        WINEPREFIX="$job/home/prefix" WINEDEBUG=-all LC_ALL=C.UTF-8 \
        WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d" "$@"
}
cleanup() {
    as_user wineserver -k 2>/dev/null || true
    as_user wineserver -w 2>/dev/null || true
    rm -rf "$job"
}
trap cleanup EXIT
if ! as_user xdpyinfo >/dev/null 2>&1; then
    echo "as-unprivileged: user 65534 cannot reach display ${DISPLAY:-(none)}" >&2
    exit 77
fi
as_user mkdir "$job/home/prefix"
as_user wineserver -p
# The first program makes the prefix, once (tools/windows.sh says why not
# "wineboot -i").
as_user wine cmd /c exit >"$job/wineboot.log" 2>&1 || { cat "$job/wineboot.log" >&2; exit 1; }
as_user wine "$job/bin/$(basename "$program")" "$@"
