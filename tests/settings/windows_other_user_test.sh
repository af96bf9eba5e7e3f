#!/usr/bin/env bash
# The Windows file layer in a folder that the user may not write, under wine
# as an ordinary user (nobody, uid 65534) with a wine prefix of that user's
# own: wine run as root writes anywhere. Needs root to switch users; skips
# (77) otherwise.
#   windows_other_user_test.sh <settings_tests.exe>
set -euo pipefail
tests_exe=$1
if [ "$(id -u)" -ne 0 ] || ! command -v setpriv >/dev/null; then
    echo "needs root and setpriv to run wine as another user" >&2
    exit 77
fi

# Under /tmp itself: the caller's TMPDIR may be a folder nobody cannot enter.
job=$(mktemp -d /tmp/brenvix-nobody.XXXXXX)
chmod 0755 "$job"
mkdir "$job/prefix" "$job/home" "$job/tmp" "$job/bin" "$job/locked"
chown 65534:65534 "$job/prefix" "$job/home" "$job/tmp"
cp "$tests_exe" "$job/bin/"
printf '[Defaults]\r\nRatio=40\r\n' >"$job/locked/MIXER.INI"
chmod 0666 "$job/locked/MIXER.INI"
printf '[Defaults]\r\nRatio=40\r\n' >"$job/locked/LOCKED.INI"
chmod 0644 "$job/locked/LOCKED.INI"
chmod 0555 "$job/locked"

as_nobody() {
    setpriv --reuid=65534 --regid=65534 --clear-groups \
        env HOME="$job/home" TMPDIR="$job/tmp" WINEPREFIX="$job/prefix" WINEDEBUG=-all \
        WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d" LC_ALL=C.UTF-8 "$@"
}
cleanup() {
    as_nobody wineserver -k 2>/dev/null || true
    as_nobody wineserver -w 2>/dev/null || true
    chmod 0755 "$job/locked"
    rm -rf "$job"
}
trap cleanup EXIT

as_nobody wineserver -p
# The first program makes the prefix, once (tools/windows.sh says why not
# "wineboot -i").
if ! as_nobody wine cmd /c exit >"$job/wineboot.log" 2>&1; then
    cat "$job/wineboot.log" >&2
    exit 1
fi
# The folder as Windows programs see it under wine: drive Z: is /.
folder="Z:${job//\//\\}\\locked"
as_nobody env BRENVIX_UNWRITABLE_FOLDER="$folder" wine "$job/bin/$(basename "$tests_exe")" \
    --gtest_also_run_disabled_tests --gtest_filter='WindowsUnwritableFolder.*'
