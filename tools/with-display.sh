#!/usr/bin/env bash
# Runs a command on a private X display (Xvfb at 96 dpi) with a window manager
# (openbox), so that focus and activation behave as on a desktop. The user's
# own display is never touched.
set -euo pipefail

# Xvfb picks a free display itself and reports its number (-displayfd), so
# runs that start at the same moment never share a display. -noreset: by
# default Xvfb resets when its last client leaves, and a client that connects
# during the reset (openbox right after the readiness probe) is refused.
runtime_dir=$(mktemp -d)
chmod 0700 "$runtime_dir"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -dpi 96 -nolisten tcp -noreset \
    3>"$runtime_dir/display" >/dev/null 2>&1 &
xvfb_pid=$!
wm_pid=
cleanup() {
    [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null || true
    kill "$xvfb_pid" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$runtime_dir"
}
trap cleanup EXIT
for _ in $(seq 200); do
    [ -s "$runtime_dir/display" ] && break
    sleep 0.05
done
display=$(head -n 1 "$runtime_dir/display" 2>/dev/null)
if [ -z "$display" ]; then
    echo "with-display: Xvfb did not start" >&2
    exit 1
fi
export DISPLAY=":$display"
unset WAYLAND_DISPLAY
# Qt wants a private runtime directory; give it one rather than a warning.
export XDG_RUNTIME_DIR="$runtime_dir"

for _ in $(seq 100); do
    xdpyinfo >/dev/null 2>&1 && break
    sleep 0.1
done
openbox --sm-disable >"$runtime_dir/openbox.log" 2>&1 &
wm_pid=$!
# Wait until openbox manages the screen (it announces itself on the root
# window); a busy machine can take seconds, and a window mapped before then
# gets no frame, no focus and no Alt+F4.
wm_ready=
for _ in $(seq 200); do
    if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
        wm_ready=1
        break
    fi
    sleep 0.05
done
if [ -z "$wm_ready" ]; then
    echo "with-display: openbox did not come up on $DISPLAY:" >&2
    cat "$runtime_dir/openbox.log" >&2
fi
sleep 0.2

"$@"
