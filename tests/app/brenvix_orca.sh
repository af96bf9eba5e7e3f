#!/usr/bin/env bash
# What Orca, the desktop's screen reader, says of the real brenvix binary:
# Orca runs with a speech server whose sound goes nowhere, on the X display
# of tools/with-display.sh and a D-Bus session of this script's own, and
# every utterance is read from Orca's debug log ("SPEECH OUTPUT"). After
# keys the script waits for what Orca should say, never for a fixed time.
#   usage: brenvix_orca.sh <path to brenvix>
set -uo pipefail

binary=$(readlink -f "$1")
source "$(dirname "${BASH_SOURCE[0]}")/scripthelpers.sh"
[ -n "${DISPLAY:-}" ] || skip "no X display (run under tools/with-display.sh)"
for tool in orca speech-dispatcher dbus-launch xdotool; do
    command -v "$tool" >/dev/null || skip "$tool is not installed (tools/install-deps.sh)"
done
[ -x /usr/libexec/at-spi-bus-launcher ] || skip "at-spi2-core is not installed"

scratch=$(mktemp -d)
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
    [ -s "$scratch/speechd.pid" ] && kill "$(cat "$scratch/speechd.pid")" 2>/dev/null
    [ -n "${DBUS_SESSION_BUS_PID:-}" ] && kill "$DBUS_SESSION_BUS_PID" 2>/dev/null
    rm -rf "$scratch"
}
trap cleanup EXIT

# Orca and the speech server keep their files in HOME; the speech server
# plays through libao's null output, since a server that cannot play holds
# Orca up after its first utterance.
export HOME=$scratch/home
mkdir -p "$HOME"
printf 'default_driver=null\n' >"$HOME/.libao"
cp -r /etc/speech-dispatcher "$scratch/speechd"
sed -i '/^ *#* *AudioOutputMethod/d' "$scratch/speechd/speechd.conf"
echo 'AudioOutputMethod "libao"' >>"$scratch/speechd/speechd.conf"
eval "$(dbus-launch --sh-syntax)"
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
pids+=($!)
speech-dispatcher -d -C "$scratch/speechd" -c unix_socket -S "$scratch/speechd.sock" -t 0 \
    -P "$scratch/speechd.pid" >/dev/null 2>&1 || skip "speech-dispatcher does not start"
export SPEECHD_ADDRESS=unix_socket:$scratch/speechd.sock
log=$scratch/orca.log
mkdir -p "$scratch/orca"
/usr/bin/python3 "$(dirname "$0")/run_orca.py" "$log" "$scratch/orca" >"$scratch/orca.out" 2>&1 &
pids+=($!)

# What Orca has said since line $1 of its log, one utterance a line.
said_since() {
    tail -n "+$(($1 + 1))" "$log" 2>/dev/null | sed -n "s/^.*SPEECH OUTPUT: '\(.*\)'[ [{].*$/\1/p"
}
mark() { wc -l <"$log" 2>/dev/null || echo 0; }
# Line $2 among what Orca has said since line $1, or nothing.
said_line() { said_since "$1" | grep -xF -- "$2"; }
# Everything Orca has said since line $1, joined with "|".
all_said() { said_since "$1" | paste -sd '|'; }

eventually "Screen reader on." "Orca up" said_line 0 "Screen reader on."

dir=$(mktemp -d "$scratch/case.XXXX")
cp "$binary" "$dir/brenvix"
printf '[Defaults]\nMeasure=0\nRatio=50\n' >"$dir/brenvix.INI"
start=$(mark)
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$dir/brenvix" &
pid=$!
pids+=("$pid")
eventually "Brenvix frame." "the window, a frame with its title" said_line "$start" "Brenvix frame."
# The window has the keyboard: Orca has just presented it as the active one.
keys() { xdotool key --clearmodifiers --delay 100 "$@"; }

echo "== into US GAL.: its frame and its name"
at=$(mark)
keys Tab Tab
eventually "US GAL. text." "Tab into US GAL." said_line "$at" "US GAL. text."

echo "== 2 typed: the echo, then the other amount with its unit, and nothing else"
at=$(mark)
xdotool type --delay 100 2
eventually "2 |notification 5.12 US OZ." "2 typed at 50:1" all_said "$at"

echo "== Tab into the filled US OZ., which entering empties: its name"
at=$(mark)
keys Tab
eventually "tab |Oil Amount panel.|US OZ. text." "Tab into US OZ." all_said "$at"

echo "== read title"
at=$(mark)
keys Insert+KP_Enter
eventually "Brenvix" "read title" said_line "$at" "Brenvix"

echo "== the link, reviewed: a link"
at=$(mark)
# Flat review: the next line (the bottom one), its end (the link), the
# object there.
keys KP_Page_Up Insert+KP_End Insert+KP_Begin
# "<the site's name> link."; the name is a build setting.
link_said() { said_since "$at" | grep -qE '^[^ ].* link\.$' && echo "a link"; }
eventually "a link" "the link presented as a link" link_said

kill "$pid" 2>/dev/null
if [ "$failures" -gt 0 ]; then
    echo "--- what Orca said:"
    said_since 0
    echo "$failures failure(s)"
    exit 1
fi
echo "all Orca cases passed"
