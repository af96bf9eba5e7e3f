#!/usr/bin/env bash
# The installed desktop entry and AppStream metainfo pass the freedesktop
# validators (offline: the screenshot address is not fetched).
source "$(dirname "$0")/common.sh"

for tool in desktop-file-validate appstreamcli; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIP: $tool is not installed (bash tools/install-deps.sh installs it)"
        exit 77
    fi
done

prefix="$scratch/my apps"
install_into "$prefix" "$scratch/install.log" || { cat "$scratch/install.log" >&2; exit 1; }
entry="$prefix/share/applications/$app_id.desktop"
metainfo="$prefix/share/metainfo/$app_id.metainfo.xml"

# desktop-file-validate exits 0 on hints; only errors and warnings count.
out=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate failed: $out"
if grep -qE 'error:|warning:' <<<"$out"; then
    fail "desktop-file-validate: $out"
fi
out=$(appstreamcli validate --no-net "$metainfo" 2>&1) || fail "appstreamcli validate failed: $out"
# An id under a reserved domain is only reported, as an information.
if grep -qE '^[EW]:' <<<"$out"; then
    fail "appstreamcli validate: $out"
fi
finish
