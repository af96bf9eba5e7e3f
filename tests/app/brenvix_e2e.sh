#!/usr/bin/env bash
# Drives the real brenvix binary as a user would, with xdotool on the X
# display of tools/with-display.sh, and checks what the settings file holds.
# Each case copies the binary into a fresh temporary directory, so that its
# settings file (brenvix.INI beside it) lands there. After keys, the script
# waits for what they should bring about (a window, a text, an exit), never
# for a fixed time.
#   usage: brenvix_e2e.sh <path to brenvix>
set -uo pipefail

binary=$(readlink -f "$1")
source "$(dirname "${BASH_SOURCE[0]}")/scripthelpers.sh"
[ -n "${DISPLAY:-}" ] || skip "no X display (run under tools/with-display.sh)"
for tool in xdotool xclip; do
    command -v "$tool" >/dev/null || skip "$tool is not installed"
done

scratch=$(mktemp -d)
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill -9 "$p" 2>/dev/null; done
    chattr -i "$scratch"/*/brenvix.INI 2>/dev/null
    [ -n "$bus_pid" ] && kill "$bus_pid" 2>/dev/null
    rm -rf "$scratch"
}
trap cleanup EXIT

new_dir() {
    local dir
    dir=$(mktemp -d "$scratch/case.XXXX")
    cp "$binary" "$dir/brenvix"
    echo "$dir"
}

# The visible windows titled "Brenvix" of a process, oldest first. --all: a
# window must meet every condition, not just one of them (without it another
# instance's window, or any window of the process, would match).
windows_of() {
    xdotool search --all --onlyvisible --pid "$1" --name '^Brenvix$' 2>/dev/null
}

window_count() { windows_of "$1" | wc -l; }

# Starts the program in $1; sets $pid and $wid.
start() {
    "$1/brenvix" &
    pid=$!
    pids+=("$pid")
    eventually 1 "the window of $1" window_count "$pid"
    wid=$(windows_of "$pid" | head -n 1)
    [ -n "$wid" ] || return 1
    xdotool windowactivate --sync "$wid" 2>/dev/null
}

# The keys go to the window in order; the program handles them in that order,
# so a check after them waits (eventually) for their effect.
keys() { # window keys...
    local w=$1
    shift
    xdotool windowactivate --sync "$w" 2>/dev/null
    xdotool key --clearmodifiers --delay 60 "$@"
}

type_text() { # window text
    xdotool windowactivate --sync "$1" 2>/dev/null
    xdotool type --delay 60 "$2"
}

running() { kill -0 "$1" 2>/dev/null && echo running; }

# Closes the window with Alt+F4 and expects the program to end with 0.
close_window() { # [what]
    keys "$wid" alt+F4
    wait_exit "$pid"
    expect_eq 0 "$code" "${1:-exit code}"
}

clipboard() { xclip -o -selection clipboard 2>/dev/null; }

# The ratio field's text, read through the clipboard: from the first focus
# (the selected unit item), Tab selects the ratio field's whole text. The
# clipboard is emptied first, so that the copy shows when it arrives.
ratio_text() { # window
    local deadline=$((SECONDS + 10)) text=
    printf '' | xclip -selection clipboard
    keys "$1" Tab ctrl+c
    until text=$(clipboard) && [ -n "$text" ] || [ "$SECONDS" -ge "$deadline" ]; do
        sleep 0.05
    done
    printf '%s\n' "$text"
    keys "$1" shift+Tab
}

ini() { cat "$1/brenvix.INI" 2>/dev/null || echo "(none)"; }

# A private session bus, for reading the program over AT-SPI as a screen
# reader does; the accessibility bus starts on it on demand.
bus_pid=
start_accessibility_bus() {
    [ -n "$bus_pid" ] && return 0
    local bus
    bus=$(dbus-daemon --session --fork --print-address=1 --print-pid=1 2>/dev/null) || {
        fail "no D-Bus session bus (dbus-daemon, tools/install-deps.sh)"
        return 1
    }
    export DBUS_SESSION_BUS_ADDRESS=${bus%%$'\n'*}
    bus_pid=${bus##*$'\n'}
    # Bring the accessibility bus up before a program looks for it.
    /usr/bin/python3 -c 'import pyatspi; pyatspi.Registry.getDesktop(0)' >/dev/null 2>&1 ||
        fail "no AT-SPI (at-spi2-core, python3-pyatspi)"
}

# Every accessible object of process $1, one line each: role|name|states|text|caret.
accessible_tree() {
    /usr/bin/python3 "$(dirname "$0")/atspi_tree.py" "$1" 2>&1
}

# The text of process $1's field labelled $2 ("_" for a blank).
field_heard() {
    accessible_tree "$1" | grep -F "text|${2//_/ }|" | cut -d '|' -f 4
}

# The process's alert box and what is in it, on one line.
box_heard() {
    accessible_tree "$1" | sed -n '/^alert|/,$p' | grep -E '^(alert|label|push button)\|' | tr '\n' ' ' | sed 's/ $//'
}

three_lines() { printf '[Defaults]\nMeasure=%s\nRatio=%s\n' "$1" "$2"; }

echo "== first start: defaults, no file until the first close"
dir=$(new_dir)
start "$dir"
expect_eq "Brenvix" "$(xdotool getwindowname "$wid")" "caption"
expect_eq "32" "$(ratio_text "$wid")" "ratio field"
expect_eq "(none)" "$(ini "$dir")" "settings file before close"
close_window
expect_eq "$(three_lines 0 32)" "$(ini "$dir")" "settings file after close"

echo "== the focus starts on the selected unit item"
dir=$(new_dir)
start "$dir"
keys "$wid" Down # from "US Standard", Down selects "Metric"
close_window
expect_eq "$(three_lines 1 32)" "$(ini "$dir")" "Down from US Standard selects Metric"

echo "== stored values"
while read -r measure ratio saved_measure; do
    dir=$(new_dir)
    three_lines "$measure" "$ratio" >"$dir/brenvix.INI"
    start "$dir" || continue
    expect_eq "$ratio" "$(ratio_text "$wid")" "ratio field for stored Ratio=$ratio"
    close_window
    expect_eq "$(three_lines "$saved_measure" "$ratio")" "$(ini "$dir")" "stored Measure=$measure Ratio=$ratio"
done <<'CASES'
1 40 1
-1 40 1
7 40 1
0 1000 0
0 0 0
CASES

echo "== a ratio typed but not confirmed is not saved; a confirmed one is"
dir=$(new_dir)
start "$dir"
keys "$wid" Tab
type_text "$wid" "40"
close_window
expect_eq "$(three_lines 0 32)" "$(ini "$dir")" "unconfirmed ratio"
start "$dir"
keys "$wid" Tab
type_text "$wid" "40"
keys "$wid" Tab
close_window
expect_eq "$(three_lines 0 40)" "$(ini "$dir")" "confirmed ratio"

echo "== a read-only settings file: the error box; OK (Return), Escape and its close button keep the window"
dir=$(new_dir)
three_lines 0 50 >"$dir/brenvix.INI"
chmod 0444 "$dir/brenvix.INI"
start "$dir"
keys "$wid" Down
for dismiss in Return Escape alt+F4; do
    keys "$wid" alt+F4
    eventually 2 "main window and error box" window_count "$pid"
    keys "$(windows_of "$pid" | tail -n 1)" "$dismiss"
    eventually 1 "$dismiss closes the box" window_count "$pid"
    expect_eq running "$(running "$pid")" "still running after $dismiss"
    expect_eq "$(three_lines 0 50)" "$(ini "$dir")" "file unchanged after $dismiss"
done
chmod 0644 "$dir/brenvix.INI"
close_window "exit code once writable"
expect_eq "$(three_lines 1 50)" "$(ini "$dir")" "saved once writable"

echo "== a settings file that cannot be written: close without saving"
dir=$(new_dir)
three_lines 0 50 >"$dir/brenvix.INI"
chmod 0444 "$dir/brenvix.INI"
start "$dir"
keys "$wid" Down alt+F4
eventually 2 "main window and error box" window_count "$pid"
box=$(windows_of "$pid" | tail -n 1)
keys "$box" Tab space # from OK to "Close without saving"
wait_exit "$pid"
expect_eq 0 "$code" "exit code without saving"
expect_eq "$(three_lines 0 50)" "$(ini "$dir")" "file unchanged"

echo "== a settings file the user may not read: shown as the defaults, and only what the user sets is written"
# The program runs as nobody (root reads any file). Columns: the keys from
# the first focus, whether the file may be read again by the close (as when
# a holder lets go), how the close ends, and the file afterwards.
if [ "$(id -u)" -eq 0 ] && command -v setpriv >/dev/null; then
    chmod 0755 "$scratch"
    while read -r steps readable ending after; do
        what="${steps//_/ }, readable at the close: $readable"
        dir=$(new_dir)
        printf '; kept\n[Defaults]\nRatio=45\nMeasure=0\n' >"$dir/brenvix.INI"
        cp "$dir/brenvix.INI" "$dir/original"
        chown 65534:65534 "$dir" "$dir/brenvix.INI"
        chmod 0200 "$dir/brenvix.INI"
        HOME=$dir setpriv --reuid=65534 --regid=65534 --clear-groups "$dir/brenvix" &
        pid=$!
        pids+=("$pid")
        eventually 1 "$what: the window" window_count "$pid" || continue
        wid=$(windows_of "$pid")
        expect_eq 32 "$(ratio_text "$wid")" "$what: the ratio shown"
        [ "$steps" = - ] || keys "$wid" ${steps//_/ }
        [ "$readable" = yes ] && chmod 0600 "$dir/brenvix.INI"
        keys "$wid" alt+F4
        if [ "$ending" = box ]; then
            eventually 2 "$what: main window and error box" window_count "$pid"
            keys "$(windows_of "$pid" | tail -n 1)" Tab space # "Close without saving"
        fi
        wait_exit "$pid"
        expect_eq 0 "$code" "$what: exit code"
        chmod 0600 "$dir/brenvix.INI"
        if [ "$after" = unchanged ]; then
            cmp -s "$dir/original" "$dir/brenvix.INI" || fail "$what: the file became [$(cat "$dir/brenvix.INI")]"
        else
            expect_eq "$(printf '; kept\n[Defaults]\nRatio=%s\nMeasure=%s\n' ${after//_/ })" \
                "$(cat "$dir/brenvix.INI")" "$what: the file"
        fi
    done <<'CASES'
- no exit unchanged
- yes exit unchanged
Down yes exit 45_1
Tab_4_0_Tab yes exit 40_0
Down no box unchanged
CASES
else
    echo "SKIP: needs root and setpriv to run the program as another user"
fi

echo "== two instances: the one closed last decides"
dir=$(new_dir)
start "$dir"
first_pid=$pid first_wid=$wid
start "$dir"
second_pid=$pid second_wid=$wid
keys "$first_wid" Tab
type_text "$first_wid" "40"
keys "$first_wid" Tab alt+F4
wait_exit "$first_pid"
expect_eq 0 "$code" "first exit code"
expect_eq "$(three_lines 0 40)" "$(ini "$dir")" "after the first close"
keys "$second_wid" Down alt+F4
wait_exit "$second_pid"
expect_eq 0 "$code" "second exit code"
expect_eq "$(three_lines 1 32)" "$(ini "$dir")" "after the second close"

echo "== SIGTERM and SIGHUP end the program without writing"
for signal in TERM HUP; do
    dir=$(new_dir)
    start "$dir"
    keys "$wid" Down
    kill -"$signal" "$pid"
    wait_exit "$pid"
    expect_eq 0 "$code" "exit code on SIG$signal"
    expect_eq "(none)" "$(ini "$dir")" "nothing written on SIG$signal"
done

echo "== a UTF-16 settings file from a Windows editor: read, and written back as UTF-16"
utf16le() { # text with printf escapes -> UTF-16 LE with its byte order mark
    printf '\xff\xfe'
    printf '%b' "$1" | iconv -f UTF-8 -t UTF-16LE
}
dir=$(new_dir)
utf16le '; R\xc3\xa9glages \xe2\x9c\x93\r\n[Defaults]\r\nRatio=40\r\nMeasure=1\r\n' >"$dir/brenvix.INI"
start "$dir"
expect_eq "40" "$(ratio_text "$wid")" "ratio field from the UTF-16 file"
keys "$wid" Up # from "Metric", the stored unit, Up selects "US Standard"
keys "$wid" Tab
type_text "$wid" "55"
keys "$wid" Tab alt+F4
wait_exit "$pid"
expect_eq 0 "$code" "exit code"
utf16le '; R\xc3\xa9glages \xe2\x9c\x93\r\n[Defaults]\r\nRatio=55\r\nMeasure=0\r\n' >"$dir/expected"
cmp -s "$dir/expected" "$dir/brenvix.INI" ||
    fail "UTF-16 file after close: $(od -An -c "$dir/brenvix.INI" | tr -s ' \n' ' ')"

echo "== typing an amount shows the other amount"
# Entering a field clears its pair, so the other amount is read as a screen
# reader reads it. Columns: measure ratio, the Tabs from the unit item to the
# typed field, the typed text, the other field's label and what it shows.
start_accessibility_bus
while read -r measure ratio tabs typed other expected; do
    dir=$(new_dir)
    three_lines "$measure" "$ratio" >"$dir/brenvix.INI"
    QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 start "$dir" || continue
    keys "$wid" ${tabs//_/ }
    type_text "$wid" "$typed"
    eventually "$expected" "at $ratio:1, $typed typed shows in $other" field_heard "$pid" "$other"
    close_window
done <<'CASES'
0 50 Tab_Tab 2 US_OZ. 5.12
0 50 Tab_Tab_Tab 2.56 US_GAL. 1
1 40 Tab_Tab 5 mL_/_cc 125
1 3 Tab_Tab 1 mL_/_cc 333.333333333333
CASES

echo "== an invalid amount: the error box, OK, and the focus back in the field"
dir=$(new_dir)
three_lines 0 50 >"$dir/brenvix.INI"
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 start "$dir"
keys "$wid" Tab Tab
type_text "$wid" "x"
eventually 2 "main window and error box" window_count "$pid"
box=$(windows_of "$pid" | tail -n 1)
expect_eq "Brenvix" "$(xdotool getwindowname "$box" 2>/dev/null)" "error box title"
eventually "alert|Brenvix|active|| label|'x' is not a valid floating point value.||| push button|OK|focused||" \
    "error box as a screen reader hears it" box_heard "$pid"
keys "$box" Return
eventually 1 "the box is gone after OK" window_count "$pid"
us_gal_heard() { accessible_tree "$1" | grep '^text|US GAL\.|'; }
eventually "text|US GAL.|focused|x|1" "the focus back in the field" us_gal_heard "$pid"
keys "$wid" BackSpace 2
eventually "5.12" "the field converts again" field_heard "$pid" US_OZ.
close_window

echo "== pasted markup is shown as it was pasted"
dir=$(new_dir)
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 start "$dir"
keys "$wid" Tab Tab
# xclip serves the clipboard in the foreground (-quiet) so that it can be
# ended here; in the background it would outlive the test. It is ended once
# the paste has arrived.
printf '%s' '<b>1</b>' | xclip -quiet -selection clipboard >/dev/null 2>&1 &
clip_pid=$!
eventually '<b>1</b>' "the clipboard served" clipboard
keys "$wid" ctrl+v
eventually "alert|Brenvix|active|| label|'<b>1</b>' is not a valid floating point value.||| push button|OK|focused||" \
    "error box as a screen reader hears it" box_heard "$pid"
kill "$clip_pid" 2>/dev/null
keys "$(windows_of "$pid" | tail -n 1)" Escape
eventually 1 "Escape closes the box" window_count "$pid"
close_window

echo "== the unit items are radio buttons to a screen reader"
dir=$(new_dir)
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 start "$dir"
radio_buttons_heard() { accessible_tree "$1" | grep '^radio button|' | tr '\n' ' '; }
eventually "radio button|US Standard|checked,focused|| radio button|Metric||| " "US Standard selected" \
    radio_buttons_heard "$pid"
keys "$wid" Down
eventually "radio button|US Standard||| radio button|Metric|checked,focused|| " "Metric selected by Down" \
    radio_buttons_heard "$pid"
expect_eq "" "$(accessible_tree "$pid" | grep '^check box|')" "no check boxes"
close_window

echo "== long program texts show their start"
dir=$(new_dir)
three_lines 1 3 >"$dir/brenvix.INI"
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 start "$dir"
keys "$wid" Tab Tab
type_text "$wid" "1"
text_heard() { accessible_tree "$1" | grep "^text|$2|"; }
eventually "text|mL / cc||333.333333333333|0" "the millilitres, caret at the start" text_heard "$pid" "mL / cc"
keys "$wid" alt+F4
wait_exit "$pid"
dir=$(new_dir)
three_lines 0 1000 >"$dir/brenvix.INI"
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 start "$dir"
eventually "text|RATIO||1000|0" "a stored ratio of 1000" text_heard "$pid" RATIO
keys "$wid" alt+F4
wait_exit "$pid"

echo "== a screen reader hears the other amount as it appears, and where the user goes"
# What the program tells a screen reader, event by event (atspi_events.py):
# each new other amount is shown as a notification with its unit, once; the
# focus stays in the field typed into; moving into a filled field tells of
# the focus before the field is emptied, or a screen reader follows the
# emptying as if the user had stayed and never names the field.
start_accessibility_bus
dir=$(new_dir)
three_lines 0 50 >"$dir/brenvix.INI"
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 start "$dir"
events=$dir/events
/usr/bin/python3 "$(dirname "$0")/atspi_events.py" "$pid" >"$events" 2>&1 &
pids+=($!)
eventually ready "the event listener" head -n 1 "$events"
told() { grep '^shown|notification|' "$events" | cut -d '|' -f 3 | paste -sd '|'; }
us_gal_focused() { accessible_tree "$pid" | grep -c '^text|US GAL\.|focused|'; }
keys "$wid" Tab Tab
type_text "$wid" "2"
eventually "5.12 US OZ." "told after 2 in US GAL. at 50:1" told
expect_eq 1 "$(us_gal_focused)" "the focus stays in US GAL."
type_text "$wid" ".5" # 2. gives the same amount, 2.5 a new one
eventually "5.12 US OZ.|6.4 US OZ." "told after 2.5, and nothing for 2." told
keys "$wid" BackSpace BackSpace # 2. gives 5.12 again, a change; 2 the same
eventually "5.12 US OZ.|6.4 US OZ.|5.12 US OZ." "told as the amount is deleted" told
keys "$wid" BackSpace
last_hidden() { grep '^hidden|notification|' "$events" | tail -n 1; }
eventually "hidden|notification|" "the amount taken back once the field is empty" last_hidden
type_text "$wid" "2"
eventually "5.12 US OZ.|6.4 US OZ.|5.12 US OZ.|5.12 US OZ." "told again after the empty field" told
expect_eq 1 "$(us_gal_focused)" "the focus still in US GAL."
before=$(wc -l <"$events")
keys "$wid" Tab # into US OZ., which holds 5.12: its enter empties it
first_about_us_oz() {
    tail -n "+$((before + 1))" "$events" | grep -E '^(focus\|text\|US OZ\.$|[a-z]+\|US OZ\.\|)' | head -n 1
}
eventually "focus|text|US OZ." "the focus told before US OZ. is emptied" first_about_us_oz
eventually "" "US OZ. emptied" field_heard "$pid" US_OZ.
expect_eq "5.12 US OZ.|6.4 US OZ.|5.12 US OZ.|5.12 US OZ." "$(told)" "nothing told for the emptied amounts"
close_window

echo "== the window, its frames and its link as a screen reader names them"
opener=$scratch/opener
mkdir -p "$opener"
printf '#!/bin/sh\nprintf "%%s\\n" "$*" >>"%s/opened"\n' "$opener" >"$opener/xdg-open"
chmod +x "$opener/xdg-open"
dir=$(new_dir)
PATH="$opener:$PATH" QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 start "$dir"
frames_heard() { accessible_tree "$pid" | grep -E '^(frame|panel)\|' | tr '\n' ' '; }
eventually "frame|Brenvix|active|| panel|Measurements||| panel|Fuel Amount||| panel|Oil Amount||| " \
    "the window a frame with its title, the frames named without padding" frames_heard
link=$(/usr/bin/python3 "$(dirname "$0")/atspi_action.py" "$pid" link "" 2>&1)
address=${link##*|}
expect_eq "Press|not focusable" "${link%|*}" "the link: pressed, never focused"
case $address in
http://* | https://*) ;;
*) fail "the link describes its address: [$link]" ;;
esac
/usr/bin/python3 "$(dirname "$0")/atspi_action.py" "$pid" link "" Press >/dev/null
eventually "$address" "pressing the link opens its address" cat "$opener/opened"
radio_focused() { accessible_tree "$pid" | grep -c '^radio button|US Standard|checked,focused|'; }
expect_eq 1 "$(radio_focused)" "the focus stays where it was"
close_window

if [ "$failures" -gt 0 ]; then
    echo "$failures failure(s)"
    exit 1
fi
echo "all end-to-end cases passed"
