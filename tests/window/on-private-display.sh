#!/usr/bin/env bash
# Runs a window test on a private X display with a window manager, never on
# the user's own display. Without Xvfb and openbox the test is skipped (exit
# 77) with the reason, except under CI, where that is a failure.
set -euo pipefail
for tool in Xvfb openbox xdpyinfo; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "SKIP: $tool is missing; focus tests need Xvfb, openbox and x11-utils (tools/install-deps.sh)"
        [ -n "${CI:-}" ] && exit 1
        exit 77
    fi
done
exec bash "$(dirname "$0")/../../tools/with-display.sh" "$@"
