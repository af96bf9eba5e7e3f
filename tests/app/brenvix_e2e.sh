#!/usr/bin/env bash
# Drives the real brenvix binary as a user would, with xdotool on the X
# display of tools/with-display.sh, and checks what the settings file holds.
# Each case copies the binary into a fresh temporary directory, so that its
# settings file (brenvix.INI beside it) lands there.
#   usage: brenvix_e2e.sh <path to brenvix>
set -uo pipefail

binary=$(readlink -f "$1")
if [ -z "${DISPLAY:-}" ]; then
    echo "SKIP: no X display (run under tools/with-display.sh)"
    exit 77
fi
for tool in xdotool xclip; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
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

source "$(dirname "${BASH_SOURCE[0]}")/scripthelpers.sh"
expect_eq() { # expected actual what
    [ "$1" == "$2" ] || fail "$3: expected [$1], got [$2]"
}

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

# Starts the program in $1; sets $pid and $wid.
start() {
    "$1/brenvix" &
    pid=$!
    pids+=("$pid")
    wid=
    for _ in $(seq 100); do
        wid=$(windows_of "$pid" | head -n 1)
        [ -n "$wid" ] && break
        sleep 0.1
    done
    [ -n "$wid" ] || { fail "no window appeared"; return 1; }
    xdotool windowactivate --sync "$wid" 2>/dev/null
    sleep 0.3
}

keys() { # window keys...
    local w=$1
    shift
    xdotool windowactivate --sync "$w" 2>/dev/null
    xdotool key --clearmodifiers --delay 60 "$@"
    sleep 0.2
}

type_text() { # window text
    xdotool windowactivate --sync "$1" 2>/dev/null
    xdotool type --delay 60 "$2"
    sleep 0.2
}

# Closes the window with Alt+F4 and expects the program to end with 0.
close_window() { # [what]
    keys "$wid" alt+F4
    wait_exit "$pid"
    expect_eq 0 "$code" "${1:-exit code}"
}

# The ratio field's text, read through the clipboard: from the first focus
# (the selected unit item), Tab selects the ratio field's whole text.
ratio_text() { # window
    xdotool windowactivate --sync "$1" 2>/dev/null
    printf '' | xclip -selection clipboard
    keys "$1" Tab ctrl+c
    xclip -o -selection clipboard 2>/dev/null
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

echo "== a read-only settings file: the error, the window stays, then a save"
dir=$(new_dir)
three_lines 0 50 >"$dir/brenvix.INI"
chmod 0444 "$dir/brenvix.INI"
start "$dir"
keys "$wid" Down alt+F4
sleep 0.5
expect_eq 2 "$(windows_of "$pid" | wc -l)" "main window and error box"
keys "$(windows_of "$pid" | tail -n 1)" Return
sleep 0.3
expect_eq running "$(kill -0 "$pid" 2>/dev/null && echo running)" "still running after OK"
expect_eq 1 "$(windows_of "$pid" | wc -l)" "the box is gone"
expect_eq "$(three_lines 0 50)" "$(ini "$dir")" "file unchanged"
chmod 0644 "$dir/brenvix.INI"
close_window "exit code once writable"
expect_eq "$(three_lines 1 50)" "$(ini "$dir")" "saved once writable"

echo "== a settings file that cannot be written: close without saving"
dir=$(new_dir)
three_lines 0 50 >"$dir/brenvix.INI"
chmod 0444 "$dir/brenvix.INI"
start "$dir"
keys "$wid" Down alt+F4
sleep 0.5
box=$(windows_of "$pid" | tail -n 1)
keys "$box" Tab space # from OK to "Close without saving"
wait_exit "$pid"
expect_eq 0 "$code" "exit code without saving"
expect_eq "$(three_lines 0 50)" "$(ini "$dir")" "file unchanged"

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

echo "== SIGTERM ends the program without writing"
dir=$(new_dir)
start "$dir"
keys "$wid" Down
kill -TERM "$pid"
wait_exit "$pid"
expect_eq 0 "$code" "exit code"
expect_eq "(none)" "$(ini "$dir")" "nothing written"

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
    expect_eq "$expected" "$(field_heard "$pid" "$other")" "at $ratio:1, $typed typed shows in $other"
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
sleep 0.3
expect_eq 2 "$(windows_of "$pid" | wc -l)" "main window and error box"
box=$(windows_of "$pid" | tail -n 1)
expect_eq "Brenvix" "$(xdotool getwindowname "$box" 2>/dev/null)" "error box title"
expect_eq "alert|Brenvix|active|| label|'x' is not a valid floating point value.||| push button|OK|focused||" \
    "$(box_heard "$pid")" "error box as a screen reader hears it"
keys "$box" Return
expect_eq 1 "$(windows_of "$pid" | wc -l)" "the box is gone after OK"
expect_eq "text|US GAL.|focused|x|1" "$(accessible_tree "$pid" | grep '^text|US GAL\.|')" "the focus back in the field"
keys "$wid" BackSpace 2
expect_eq "5.12" "$(field_heard "$pid" US_OZ.)" "the field converts again"
close_window

echo "== pasted markup is shown as it was pasted"
dir=$(new_dir)
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 start "$dir"
keys "$wid" Tab Tab
# xclip serves the clipboard in the foreground (-quiet) so that it can be
# ended here; in the background it would outlive the test.
printf '%s' '<b>1</b>' | xclip -quiet -selection clipboard >/dev/null 2>&1 &
clip_pid=$!
sleep 0.2
keys "$wid" ctrl+v
kill "$clip_pid" 2>/dev/null
sleep 0.3
expect_eq "alert|Brenvix|active|| label|'<b>1</b>' is not a valid floating point value.||| push button|OK|focused||" \
    "$(box_heard "$pid")" "error box as a screen reader hears it"
keys "$(windows_of "$pid" | tail -n 1)" Escape
expect_eq 1 "$(windows_of "$pid" | wc -l)" "Escape closes the box"
close_window

echo "== the unit items are radio buttons to a screen reader"
dir=$(new_dir)
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 start "$dir"
expect_eq "radio button|US Standard|checked,focused|| radio button|Metric||| " \
    "$(accessible_tree "$pid" | grep '^radio button|' | tr '\n' ' ')" "US Standard selected"
keys "$wid" Down
expect_eq "radio button|US Standard||| radio button|Metric|checked,focused|| " \
    "$(accessible_tree "$pid" | grep '^radio button|' | tr '\n' ' ')" "Metric selected by Down"
expect_eq "" "$(accessible_tree "$pid" | grep '^check box|')" "no check boxes"
close_window

echo "== long program texts show their start"
dir=$(new_dir)
three_lines 1 3 >"$dir/brenvix.INI"
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 start "$dir"
keys "$wid" Tab Tab
type_text "$wid" "1"
expect_eq "text|mL / cc||333.333333333333|0" "$(accessible_tree "$pid" | grep '^text|mL / cc|')" \
    "the millilitres, caret at the start"
keys "$wid" alt+F4
wait_exit "$pid"
dir=$(new_dir)
three_lines 0 1000 >"$dir/brenvix.INI"
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 start "$dir"
expect_eq "text|RATIO||1000|0" "$(accessible_tree "$pid" | grep '^text|RATIO|')" "a stored ratio of 1000"
keys "$wid" alt+F4
wait_exit "$pid"

echo "== the failed-close box: Escape and its close button mean OK"
dir=$(new_dir)
three_lines 0 50 >"$dir/brenvix.INI"
chmod 0444 "$dir/brenvix.INI"
start "$dir"
keys "$wid" Down
for dismiss in Escape alt+F4; do
    keys "$wid" alt+F4
    sleep 0.5
    expect_eq 2 "$(windows_of "$pid" | wc -l)" "main window and error box"
    keys "$(windows_of "$pid" | tail -n 1)" "$dismiss"
    sleep 0.3
    expect_eq 1 "$(windows_of "$pid" | wc -l)" "$dismiss closes the box"
    expect_eq running "$(kill -0 "$pid" 2>/dev/null && echo running)" "still running after $dismiss"
    expect_eq "$(three_lines 0 50)" "$(ini "$dir")" "file unchanged after $dismiss"
done
chmod 0644 "$dir/brenvix.INI"
close_window "exit code once writable"
expect_eq "$(three_lines 1 50)" "$(ini "$dir")" "saved once writable"

if [ "$failures" -gt 0 ]; then
    echo "$failures failure(s)"
    exit 1
fi
echo "all end-to-end cases passed"
