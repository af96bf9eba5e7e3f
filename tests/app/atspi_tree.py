#!/usr/bin/python3
"""Prints what a screen reader finds in a running program: every accessible
object of the process, one line each, as

    role|name|states|text|caret

with the states among checkable, checked, focused and active (comma-separated,
in that order), and for objects with a text its whole text and the caret
offset. Waits up to the given seconds for the program to appear on the
accessibility bus with at least one window.

    usage: atspi_tree.py PID [SECONDS]
"""

import sys
import time

import pyatspi

STATES = [
    (pyatspi.STATE_CHECKABLE, "checkable"),
    (pyatspi.STATE_CHECKED, "checked"),
    (pyatspi.STATE_FOCUSED, "focused"),
    (pyatspi.STATE_ACTIVE, "active"),
]


def find_application(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        try:
            if app is not None and app.get_process_id() == pid and app.childCount > 0:
                return app
        except Exception:  # an application that went away meanwhile
            continue
    return None


def describe(acc):
    state = acc.getState()
    states = ",".join(label for s, label in STATES if state.contains(s))
    text = caret = ""
    try:
        iface = acc.queryText()
        text = iface.getText(0, -1)
        caret = str(iface.caretOffset)
    except NotImplementedError:
        pass
    return f"{acc.getRoleName()}|{acc.name}|{states}|{text}|{caret}"


def walk(acc, lines):
    lines.append(describe(acc))
    for i in range(acc.childCount):
        child = acc.getChildAtIndex(i)
        if child is not None:
            walk(child, lines)


def main():
    pid = int(sys.argv[1])
    deadline = time.monotonic() + (float(sys.argv[2]) if len(sys.argv) > 2 else 10.0)
    while True:
        app = find_application(pid)
        if app is not None:
            lines = []
            walk(app, lines)
            print("\n".join(lines))
            return 0
        if time.monotonic() > deadline:
            print(f"atspi_tree: process {pid} is not on the accessibility bus", file=sys.stderr)
            return 1
        time.sleep(0.2)


if __name__ == "__main__":
    sys.exit(main())
