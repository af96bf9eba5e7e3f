#!/usr/bin/env bash
# Starts the real brenvix binary as a native Wayland client of a private,
# headless weston (never the user's own compositor): it must come up, map its
# window with the desktop entry's id as its app id, stay up, and end cleanly
# on SIGTERM, writing nothing. Without weston or Qt's Wayland plugin the test
# is skipped (exit 77) with the reason, except under CI, where that fails.
#   usage: brenvix_wayland.sh <path to brenvix> <desktop entry id>
set -uo pipefail

binary=$(readlink -f "$1")
app_id=$2

source "$(dirname "${BASH_SOURCE[0]}")/scripthelpers.sh"
command -v weston >/dev/null || skip "weston is not installed (tools/install-deps.sh)"
plugin_dir=$(find /usr/lib -path '*qt6/plugins/platforms' -type d 2>/dev/null | head -n 1)
ls "$plugin_dir"/libqwayland-*.so >/dev/null 2>&1 || skip "Qt's Wayland platform plugin is missing (qt6-wayland)"

scratch=$(mktemp -d)
chmod 0700 "$scratch"
runtime="$scratch/runtime"
mkdir -m 0700 "$runtime"
weston_pid=
app_pid=
cleanup() {
    [ -n "$app_pid" ] && kill -9 "$app_pid" 2>/dev/null
    if [ -n "$weston_pid" ]; then
        kill "$weston_pid" 2>/dev/null
        wait "$weston_pid" 2>/dev/null
    fi
    rm -rf "$scratch"
}
trap cleanup EXIT

socket=wl-brenvix
XDG_RUNTIME_DIR="$runtime" weston --backend=headless-backend.so --socket="$socket" --idle-time=0 \
    >"$scratch/weston.log" 2>&1 &
weston_pid=$!
for _ in $(seq 100); do
    [ -S "$runtime/$socket" ] && break
    sleep 0.1
done
if [ ! -S "$runtime/$socket" ]; then
    cat "$scratch/weston.log"
    echo "FAIL: weston did not come up"
    exit 1
fi

# The settings file lands beside the copy, in a folder of its own.
mkdir "$scratch/app"
cp "$binary" "$scratch/app/brenvix"
# WAYLAND_DEBUG makes the client log the requests it sends: the app id and
# title of its window, and its surface commits. Starts the program and waits
# until its window is configured and committed; sets $app_pid and $mapped.
start_client() {
    env -u DISPLAY XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY="$socket" QT_QPA_PLATFORM=wayland \
        WAYLAND_DEBUG=1 "$scratch/app/brenvix" >"$scratch/app.log" 2>&1 &
    app_pid=$!
    mapped=
    for _ in $(seq 100); do
        kill -0 "$app_pid" 2>/dev/null || break
        if grep -q 'wl_surface@[0-9]*\.commit' "$scratch/app.log" &&
            grep -q 'xdg_toplevel@[0-9]*\.configure' "$scratch/app.log"; then
            mapped=1
            break
        fi
        sleep 0.1
    done
}

start_client
[ -n "$mapped" ] || fail "the window was not configured and committed"
grep -q "xdg_toplevel@[0-9]*\.set_app_id(\"$app_id\")" "$scratch/app.log" ||
    fail "app id: expected $app_id, got $(grep -o 'set_app_id([^)]*)' "$scratch/app.log" | head -n 1)"
grep -q 'xdg_toplevel@[0-9]*\.set_title("Brenvix")' "$scratch/app.log" || fail "the window title is not Brenvix"

# Up and running its event loop: the compositor has shown the window's first
# picture and the program has received the answer to its frame callback.
first_frame_shown() {
    awk '/wl_surface@[0-9]+\.frame\(new id wl_callback@[0-9]+\)/ && !id {
             match($0, /wl_callback@[0-9]+/); id = substr($0, RSTART, RLENGTH); next }
         id && index($0, id ".done(") { shown = 1; exit }
         END { exit !shown }' "$scratch/app.log"
}
shown=
for _ in $(seq 100); do
    kill -0 "$app_pid" 2>/dev/null || break
    if first_frame_shown; then
        shown=1
        break
    fi
    sleep 0.1
done
[ -n "$shown" ] || fail "the compositor never answered the window's first frame"
if kill -0 "$app_pid" 2>/dev/null; then
    kill -TERM "$app_pid"
    wait_exit "$app_pid"
    [ "$code" = 0 ] || fail "exit code on SIGTERM: $code"
    [ "$code" = running ] || app_pid=
else
    wait "$app_pid"
    fail "the program ended by itself with code $?"
    app_pid=
fi
left=$(ls -A "$scratch/app")
[ "$left" = brenvix ] || fail "files written beside the program: $(echo $left)"
# Anything the program said besides the protocol log (Qt's warnings).
grep -v '^\[[0-9. ]*\]' "$scratch/app.log" | grep -v '^$' | grep -iE 'warning|error|fail|could not' &&
    fail "the program printed warnings"

# The compositor going away (a crash, the session's end without a session
# manager) ends the program too, and nothing is written.
start_client
[ -n "$mapped" ] || fail "the second start: the window was not configured and committed"
kill "$weston_pid"
wait "$weston_pid" 2>/dev/null
weston_pid=
wait_exit "$app_pid"
[ "$code" = running ] && fail "the program still runs after the compositor went away"
[ "$code" = running ] || app_pid=
left=$(ls -A "$scratch/app")
[ "$left" = brenvix ] || fail "files written beside the program after the compositor went away: $(echo $left)"

if [ "$failures" -gt 0 ]; then
    echo "$failures failure(s)"
    exit 1
fi
echo "brenvix ran as a Wayland client, app id $app_id, ended cleanly on SIGTERM, and when the compositor went away"
