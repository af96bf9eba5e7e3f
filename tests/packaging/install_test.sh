#!/usr/bin/env bash
# cmake --install into prefixes that a user might choose, including ones with
# blanks and characters that desktop entries must quote: every file in its
# place, the desktop entry starting the installed program by its full path.
source "$(dirname "$0")/common.sh"

# prefix (under the scratch directory) | the desktop entry's Exec value, with
# @ standing for the scratch directory
cases=(
    'local|@/local/bin/brenvix'
    'my apps|"@/my apps/bin/brenvix"'
    'odd "$name" `x` 100%|"@/odd \\"\\$name\\" \\`x\\` 100%%/bin/brenvix"'
)

for case in "${cases[@]}"; do
    prefix="$scratch/${case%%|*}"
    exec_line="Exec=${case#*|}"
    exec_line=${exec_line//@/$scratch}
    if ! install_into "$prefix" "$scratch/install.log"; then
        cat "$scratch/install.log" >&2
        fail "cmake --install --prefix '$prefix' failed"
        continue
    fi

    for program in brenvix brenvix-mix; do
        expect_executable "$prefix/bin/$program"
        expect_no_runpath "$prefix/bin/$program"
    done
    expect_version "$prefix/bin/brenvix-mix"

    entry="$prefix/share/applications/$app_id.desktop"
    expect_line "$entry" "$exec_line"
    expect_line "$entry" "Icon=$app_id"
    expect_line "$entry" "Categories=Utility;Calculator;"

    metainfo="$prefix/share/metainfo/$app_id.metainfo.xml"
    expect_line "$metainfo" "  <id>$app_id</id>"
    expect_line "$metainfo" "  <launchable type=\"desktop-id\">$app_id.desktop</launchable>"
    grep -qE '<image>https?://[^<]+</image>' "$metainfo" || fail "$metainfo has no screenshot address"

    icons="$prefix/share/icons/hicolor"
    expect_same_file "$source/packaging/icons/brenvix.svg" "$icons/scalable/apps/$app_id.svg"
    for size in 16 32 48 64 128 256; do
        png="$icons/${size}x${size}/apps/$app_id.png"
        if [ ! -f "$png" ]; then
            fail "missing $png"
        elif [ "$(png_size "$png")" != "${size}x${size}" ]; then
            fail "$png is $(png_size "$png"), not ${size}x${size}"
        fi
    done
done
finish
