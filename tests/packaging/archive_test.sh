#!/usr/bin/env bash
# The portable archive: cpack -G TGZ builds it, it unpacks into one folder
# holding the program, the companion, the desktop entry and the icon, and the
# companion runs from there, also after the folder has moved.
#   ... <folder name>
source "$(dirname "$0")/common.sh"
folder=$1

pack_portable "$folder" TGZ tar.gz
tar -xzf "$archive" -C "$scratch/unpacked"
top=$(ls -A "$scratch/unpacked")
[ "$top" = "$folder" ] || fail "the archive unpacks into '$top', not one folder '$folder'"

dir="$scratch/unpacked/$folder"
expected="brenvix
brenvix-mix
brenvix.desktop
brenvix.png
brenvix.svg"
listing=$(cd "$dir" && ls -A)
[ "$listing" = "$expected" ] || fail "the folder holds: $(echo $listing), expected: $(echo $expected)"

for program in brenvix brenvix-mix; do
    expect_executable "$dir/$program"
    expect_no_runpath "$dir/$program"
done
expect_line "$dir/brenvix.desktop" "Exec=brenvix"
expect_line "$dir/brenvix.desktop" "Categories=Utility;Calculator;"
expect_same_file "$source/packaging/icons/brenvix.svg" "$dir/brenvix.svg"
expect_same_file "$source/packaging/icons/brenvix-256.png" "$dir/brenvix.png"
expect_version "$dir/brenvix-mix"

mv "$dir" "$scratch/moved elsewhere"
expect_version "$scratch/moved elsewhere/brenvix-mix"
finish
