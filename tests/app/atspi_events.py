#!/usr/bin/python3
"""Prints what a screen reader is told of a running program as it happens,
one line per event, flushed at once:

    focus|role|name          an object took the focus
    shown|role|name          an object was shown (hidden|role|name: hidden)
    insert|name|text         text went into a text object (delete|name|text)
    caret|name|offset        a text object's caret moved

The first line is "ready", once the listener is in place.

    usage: atspi_events.py PID
"""

import sys

import pyatspi


def main():
    pid = int(sys.argv[1])

    def of_program(event):
        try:
            return event.source.get_application().get_process_id() == pid
        except Exception:  # an object that went away meanwhile
            return False

    def say(*fields):
        print("|".join(str(field) for field in fields), flush=True)

    def heard(event):
        if not of_program(event):
            return
        try:
            source = event.source
            # The name as it is now: a name cached from before would tell
            # what the object said last time.
            source.clearCache()
            name, role = source.name, source.getRoleName()
        except Exception:
            return
        kind = event.type
        if kind.startswith("object:state-changed:focused"):
            if event.detail1:
                say("focus", role, name)
        elif kind.startswith("object:state-changed:showing"):
            say("shown" if event.detail1 else "hidden", role, name)
        elif kind.startswith("object:text-changed:"):
            say(kind.rsplit(":", 1)[1], name, event.any_data)
        elif kind.startswith("object:text-caret-moved"):
            say("caret", name, event.detail1)

    pyatspi.Registry.registerEventListener(
        heard,
        "object:state-changed:focused",
        "object:state-changed:showing",
        "object:text-changed:insert",
        "object:text-changed:delete",
        "object:text-caret-moved",
    )
    say("ready")
    pyatspi.Registry.start()


if __name__ == "__main__":
    sys.exit(main())
