#!/usr/bin/python3
"""Finds the first object with the given role and name (an empty NAME: any)
in a running program, as a screen reader does, and prints its actions, whether it takes the focus and
its description:

    action,action,...|focusable|description   (or |not focusable|...)

With ACTION, it then does that action, as a screen reader's command does.

    usage: atspi_action.py PID ROLE NAME [ACTION]
"""

import sys

import pyatspi


def find(acc, role, name):
    if acc.getRoleName() == role and name in ("", acc.name):
        return acc
    for i in range(acc.childCount):
        child = acc.getChildAtIndex(i)
        found = find(child, role, name) if child is not None else None
        if found is not None:
            return found
    return None


def main():
    pid, role, name = int(sys.argv[1]), sys.argv[2], sys.argv[3]
    wanted = sys.argv[4] if len(sys.argv) > 4 else None
    target = None
    for app in pyatspi.Registry.getDesktop(0):
        try:
            if app is not None and app.get_process_id() == pid:
                target = find(app, role, name)
        except Exception:
            continue
        if target is not None:
            break
    if target is None:
        print(f"atspi_action: no {role} named {name!r} in process {pid}", file=sys.stderr)
        return 1
    try:
        action = target.queryAction()
        names = [action.getName(i) for i in range(action.nActions)]
    except NotImplementedError:
        action, names = None, []
    focusable = target.getState().contains(pyatspi.STATE_FOCUSABLE)
    print("|".join([",".join(names), "focusable" if focusable else "not focusable", target.description]))
    if wanted is not None:
        if wanted not in names:
            print(f"atspi_action: {role} {name!r} has no action {wanted!r}", file=sys.stderr)
            return 1
        action.doAction(names.index(wanted))
    return 0


if __name__ == "__main__":
    sys.exit(main())
