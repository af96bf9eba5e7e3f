#!/usr/bin/env bash
# The real brenvix binary on an X desktop of its own, as Linux desktops run
# it: the icon that task bars read from its window, the end of the session
# under a real XSMP session manager (xsm, which speaks the protocol of the
# desktops on Xorg), and the display going away. It starts its own Xvfb,
# since it looks at the window before any window manager runs and ends the
# display at the close; never the user's display. Without its tools it is
# skipped with the reason, except under CI, where that fails.
#   usage: brenvix_desktop.sh <path to brenvix> <folder of the icon's PNGs>
set -uo pipefail

binary=$(readlink -f "$1")
icons=$(readlink -f "$2")

source "$(dirname "${BASH_SOURCE[0]}")/scripthelpers.sh"
for tool in Xvfb openbox xsm iceauth xrandr xdotool xprop xwininfo xdpyinfo python3; do
    command -v "$tool" >/dev/null ||
        skip "$tool is missing (xvfb, openbox, x11-session-utils, x11-xserver-utils, xdotool, x11-utils: tools/install-deps.sh)"
done

scratch=$(mktemp -d)
chmod 0700 "$scratch"
pids=()
xvfb_pid=
wm_pid=
cleanup() {
    for p in "${pids[@]}"; do kill -9 "$p" 2>/dev/null; done
    [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$scratch"
}
trap cleanup EXIT

# A private Xvfb at 96 dpi, as tools/with-display.sh starts it, without a
# window manager yet.
mkdir -m 0700 "$scratch/runtime"
export XDG_RUNTIME_DIR="$scratch/runtime"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -dpi 96 -nolisten tcp -noreset 3>"$scratch/display" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 200); do
    [ -s "$scratch/display" ] && break
    sleep 0.05
done
[ -s "$scratch/display" ] || { echo "FAIL: Xvfb did not start"; exit 1; }
export DISPLAY=":$(head -n 1 "$scratch/display")"
unset WAYLAND_DISPLAY SESSION_MANAGER
export QT_QPA_PLATFORM=xcb
for _ in $(seq 100); do
    xdpyinfo >/dev/null 2>&1 && break
    sleep 0.1
done

# The visible windows titled "Brenvix" of a process. --all: every condition
# must hold (Qt's leader window "brenvix" matches the name too).
windows_of() { xdotool search --all --onlyvisible --pid "$1" --name '^Brenvix$' 2>/dev/null; }
window_count() { windows_of "$1" | wc -l; }
state() { kill -0 "$1" 2>/dev/null && echo running || echo gone; }

# Waits up to 10 s for process $1, which may belong to another parent, to be
# gone; prints "gone" or "running", and how long it took on stderr.
wait_gone() { # pid
    local started=$EPOCHREALTIME
    for _ in $(seq 200); do
        kill -0 "$1" 2>/dev/null || break
        sleep 0.05
    done
    echo "  process $1: $(state "$1") after $(awk "BEGIN { printf \"%.2f\", $EPOCHREALTIME - $started }") s" >&2
    state "$1"
}

keys() { # window keys...
    local w=$1
    shift
    xdotool windowactivate --sync "$w" 2>/dev/null
    xdotool key --clearmodifiers --delay 60 "$@"
}

# A settings file with a comment, so that "unchanged" means byte for byte.
settings_text() { printf '; kept as it is\r\n[Defaults]\r\nMeasure=1\r\nRatio=40\r\n'; }

new_dir() {
    local dir
    dir=$(mktemp -d "$scratch/case.XXXX")
    cp "$binary" "$dir/brenvix"
    settings_text >"$dir/brenvix.INI"
    settings_text >"$dir/original"
    echo "$dir"
}

echo "== the window's own icon, as task bars read it, before any window manager runs"
dir=$(new_dir)
"$dir/brenvix" &
pid=$!
pids+=("$pid")
if eventually 1 "the window" window_count "$pid"; then
    wid=$(windows_of "$pid")
    expect_eq "16x16 same
32x32 same
48x48 same
64x64 same
128x128 same" "$(xprop -id "$wid" -notype 32c _NET_WM_ICON | python3 "$(dirname "$0")/window_icon.py" "$icons")" \
        "_NET_WM_ICON against packaging/icons"
fi
kill -TERM "$pid"
expect_eq gone "$(wait_gone "$pid")" "ended by SIGTERM"

openbox --sm-disable >"$scratch/openbox.log" 2>&1 &
wm_pid=$!
for _ in $(seq 200); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.05
done

# Starts xsm with a home of its own whose .xsmstartup starts the program in
# each folder given (a folder may come twice: two instances), as the
# session's clients; sets $xsm_pid and the programs' $session_pids, in order.
start_session() { # folder...
    local home i
    local -a folders=("$@")
    home=$(mktemp -d "$scratch/home.XXXX")
    : >"$home/.xsmstartup"
    for i in "${!folders[@]}"; do
        printf '#!/bin/sh\necho $$ >"%s/pid.%s"\nexec "%s/brenvix"\n' "$home" "$i" "${folders[$i]}" >"$home/launch.$i"
        chmod +x "$home/launch.$i"
        echo "$home/launch.$i" >>"$home/.xsmstartup"
    done
    chmod +x "$home/.xsmstartup"
    HOME=$home xsm </dev/null >"$home/xsm.log" 2>&1 &
    xsm_pid=$!
    pids+=("$xsm_pid")
    session_pids=()
    for i in "${!folders[@]}"; do
        for _ in $(seq 200); do
            [ -s "$home/pid.$i" ] && break
            sleep 0.05
        done
        session_pids+=("$(cat "$home/pid.$i" 2>/dev/null)")
        pids+=("${session_pids[-1]}")
        eventually 1 "the window of the session's client $i" window_count "${session_pids[-1]}"
    done
}

# The session manager's own window.
xsm_window() { xdotool search --onlyvisible --name '^xsm' 2>/dev/null | head -n 1; }

# Ends the session as a user does in xsm: its "Shutdown" menu (the lower
# right of its four buttons), then "Immediately" (the menu's second item).
# Places are read as xwininfo gives them: "<w>x<h>+<x>+<y>  +<absolute x>+<absolute y>".
unnamed_windows() { # window
    xwininfo "$@" | sed -n 's/^ *\(0x[0-9a-f]*\) (has no name): () *\([0-9]*\)x\([0-9]*\)+[-0-9]*+[-0-9]* *+\([-0-9]*\)+\([-0-9]*\)$/\1 \2 \3 \4 \5/p'
}
shutdown_immediately() {
    local main before id w h x y
    main=$(xsm_window)
    [ -n "$main" ] || { fail "no xsm window"; return 1; }
    xdotool windowactivate --sync "$main" 2>/dev/null
    read -r id w h x y <<<"$(unnamed_windows -tree -id "$main" | sort -k4,4n -k5,5n | tail -n 1)"
    before=" $(unnamed_windows -root -children | cut -d ' ' -f 1 | tr '\n' ' ') "
    xdotool mousemove $((x + w / 2)) $((y + h / 2)) mousedown 1
    id=
    for _ in $(seq 100); do
        read -r id w h x y <<<"$(unnamed_windows -root -children | awk -v before="$before" 'index(before, " " $1 " ") == 0' | head -n 1)"
        [ -n "$id" ] && break
        sleep 0.05
    done
    [ -n "$id" ] || { xdotool mouseup 1; fail "xsm's Shutdown menu did not open"; return 1; }
    xdotool mousemove $((x + w / 2)) $((y + h * 3 / 4)) sleep 0.2 mouseup 1
}

# Ends the session with a save first: xsm takes SIGTERM as "Shutdown" with
# a checkpoint (asking every client to save itself, then to die).
shutdown_with_checkpoint() { kill -TERM "$xsm_pid"; }

# Columns: how the session ends; the settings file's mode; the keys each
# instance gets (one column per instance, "-" for none, "_" for a blank)
# before the session ends; and what is open then.
echo "== the end of the session: the program ends at once and writes nothing"
while read -r ending mode keys_first keys_second what; do
    dir=$(new_dir)
    folders=("$dir")
    [ "$what" = two-windows ] && folders+=("$dir")
    chmod "$mode" "$dir/brenvix.INI"
    start_session "${folders[@]}"
    for i in "${!session_pids[@]}"; do
        all_keys=$keys_first
        [ "$i" = 1 ] && all_keys=$keys_second
        [ "$all_keys" = - ] && continue
        keys "$(windows_of "${session_pids[$i]}" | head -n 1)" ${all_keys//_/ }
    done
    case $what in
    error-box) eventually 2 "the main window and the error box" window_count "${session_pids[0]}" ;;
    *) eventually 1 "the window" window_count "${session_pids[0]}" ;;
    esac
    shutdown_$ending
    for p in "${session_pids[@]}"; do
        expect_eq gone "$(wait_gone "$p")" "$ending, $mode file, $what: the program"
    done
    cmp -s "$dir/original" "$dir/brenvix.INI" ||
        fail "$ending, $mode file, $what: the file became [$(od -An -c "$dir/brenvix.INI" | tr -s ' \n' ' ')]"
    expect_eq gone "$(wait_gone "$xsm_pid")" "$ending: xsm"
    # What a failed case leaves running would stand in the next one's way.
    kill -9 "$xsm_pid" "${session_pids[@]}" 2>/dev/null
done <<'CASES'
immediately 0644 Down - the-window
with_checkpoint 0644 Down - the-window
immediately 0444 Down_alt+F4 - error-box
with_checkpoint 0444 Down_alt+F4 - error-box
immediately 0444 - - the-window
immediately 0644 Down Tab_5_5_Tab two-windows
with_checkpoint 0644 Down Tab_5_5_Tab two-windows
CASES

echo "== a close the user asks for still saves, under the session manager"
dir=$(new_dir)
start_session "$dir"
keys "$(windows_of "${session_pids[0]}")" Down alt+F4
expect_eq gone "$(wait_gone "${session_pids[0]}")" "the program after Alt+F4"
expect_eq "$(printf '; kept as it is\r\n[Defaults]\r\nMeasure=0\r\nRatio=40\r\n')" "$(cat "$dir/brenvix.INI")" \
    "the file after Alt+F4"
expect_eq running "$(state "$xsm_pid")" "the session after the program's own close"
kill -TERM "$xsm_pid"
wait_gone "$xsm_pid" >/dev/null

echo "== screens of different scale: dragged to another screen, the window shows its whole layout there"
# Two monitors side by side on the one Xvfb screen; Qt scales each by
# QT_SCREEN_SCALE_FACTORS, as a desktop's per-monitor scaling does.
xrandr --setmonitor A 640/169x1024/271+0+0 none
xrandr --setmonitor B 640/169x1024/271+640+0 none
# Prints "fits" when the window and its size hints are 258 by 125 layout
# pixels at scale $1 (Qt may round the window's width or height by one
# pixel at a fractional scale; the hints are exact), else what it found.
fits_at() { # scale window
    local want_w want_h width height hints
    read -r want_w want_h <<<"$(awk -v s="$1" 'BEGIN { printf "%d %d", 258 * s + 0.5, 125 * s + 0.5 }')"
    width=$(xwininfo -id "$2" | sed -n 's/^ *Width: *//p')
    height=$(xwininfo -id "$2" | sed -n 's/^ *Height: *//p')
    hints=$(xprop -id "$2" WM_NORMAL_HINTS | sed -n 's/.*specified \(m[a-z]*\) size: \(.*\)/\1 \2/p' | tr '\n' ' ')
    if [ "$hints" = "minimum $want_w by $want_h maximum $want_w by $want_h " ] &&
        [ "${width:-0}" -ge $((want_w - 1)) ] && [ "${width:-0}" -le $((want_w + 1)) ] &&
        [ "${height:-0}" -ge $((want_h - 1)) ] && [ "${height:-0}" -le $((want_h + 1)) ]; then
        echo fits
    else
        echo "${width}x$height with hints $hints(wanted ${want_w}x$want_h)"
    fi
}
# Starts a Brenvix of its own on screen A of two at these scales; sets pid
# and wid, and fails when no window came.
start_on_a() { # scale_a scale_b
    dir=$(new_dir)
    QT_SCREEN_SCALE_FACTORS="A=$1;B=$2" "$dir/brenvix" &
    pid=$!
    pids+=("$pid")
    eventually 1 "the window" window_count "$pid" || return 1
    wid=$(windows_of "$pid")
    eventually fits "started on A (x$1)" fits_at "$1" "$wid"
}
while read -r scale_a scale_b; do
    start_on_a "$scale_a" "$scale_b" || continue
    xdotool windowmove --sync "$wid" 700 300
    eventually fits "x$scale_a -> x$scale_b: moved to B" fits_at "$scale_b" "$wid"
    xdotool windowmove --sync "$wid" 100 300
    eventually fits "x$scale_b -> x$scale_a: back on A" fits_at "$scale_a" "$wid"
    kill -TERM "$pid"
    wait_gone "$pid" >/dev/null
done <<'CASES'
1 2
2 1
1 1.5
CASES

echo "== straddling two screens of different scale, the window settles"
# Moved so that its centre lies just over the edge onto the x1 screen, the
# x2 window shrinks there, and about its top-left corner its centre would go
# back to the x2 screen, and so on. It must settle: at the scale of the
# screen its centre is on, and the same at every look for a second.
centre_scale() { # window scale_a scale_b
    local x width
    x=$(xwininfo -id "$1" | sed -n 's/^ *Absolute upper-left X: *//p')
    width=$(xwininfo -id "$1" | sed -n 's/^ *Width: *//p')
    if [ $((${x:-0} + ${width:-0} / 2)) -lt 640 ]; then echo "$2"; else echo "$3"; fi
}
settled() { # window scale_a scale_b
    local scale
    scale=$(centre_scale "$1" "$2" "$3")
    echo "$(fits_at "$scale" "$1") $(xwininfo -id "$1" | sed -n 's/^ *\(Width\|Height\): *//p' | tr '\n' x)"
}
while read -r scale_a scale_b x; do
    start_on_a "$scale_a" "$scale_b" || continue
    xdotool windowmove --sync "$wid" "$x" 300
    now=
    for _ in $(seq 100); do
        now=$(settled "$wid" "$scale_a" "$scale_b")
        [ "${now%% *}" = fits ] && break
        sleep 0.1
    done
    expect_eq fits "${now%% *}" "x$scale_a | x$scale_b, moved to $x: fits the screen of its centre"
    for _ in $(seq 10); do
        sleep 0.1
        expect_eq "$now" "$(settled "$wid" "$scale_a" "$scale_b")" "x$scale_a | x$scale_b, moved to $x: a second later"
    done
    kill -TERM "$pid"
    wait_gone "$pid" >/dev/null
done <<'CASES'
2 1 400
1.5 1 450
CASES
xrandr --delmonitor A
xrandr --delmonitor B

echo "== the display going away ends the program, which writes nothing"
dir=$(new_dir)
"$dir/brenvix" &
pid=$!
pids+=("$pid")
eventually 1 "the window" window_count "$pid" && keys "$(windows_of "$pid")" Down
kill "$wm_pid"
wm_pid=
kill "$xvfb_pid"
xvfb_pid=
expect_eq gone "$(wait_gone "$pid")" "the program after the display went away"
cmp -s "$dir/original" "$dir/brenvix.INI" || fail "the display went away: the file changed"

if [ "$failures" -gt 0 ]; then
    echo "$failures failure(s)"
    exit 1
fi
echo "all desktop cases passed"
