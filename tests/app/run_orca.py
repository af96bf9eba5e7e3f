#!/usr/bin/python3
"""Runs Orca, the desktop's screen reader, for a test: its debug log (every
utterance a line with "SPEECH OUTPUT") written line by line as it goes, its
settings in a folder of the test's own. What Orca's own launcher adds is
left out on purpose: it names the process "orca", refuses to start while
any other process of that name runs for the user (another test, another
session), and buffers the log, which would hold back what was said.

    usage: run_orca.py LOG PREFERENCES_FOLDER
"""

import sys


def main():
    log, preferences = sys.argv[1], sys.argv[2]
    from orca import debug

    debug.debugLevel = debug.LEVEL_ALL
    debug.eventDebugLevel = debug.LEVEL_OFF
    debug.debugFile = open(log, "w", buffering=1, encoding="utf-8")

    from orca import orca

    manager = orca.getSettingsManager()
    manager.activate(preferences, {})
    sys.path.insert(0, manager.getPrefsDir())
    return orca.main()


if __name__ == "__main__":
    sys.exit(main())
