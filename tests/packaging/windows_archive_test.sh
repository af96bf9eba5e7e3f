#!/usr/bin/env bash
# The portable Windows archive: cpack -G ZIP builds it, it unpacks into one
# folder holding the programs, each .exe carries the project's icon and
# version information and imports only DLLs that ship with Windows, and the
# companion runs from the folder under wine, also after it has moved.
#   ... <folder name> <objdump> <emulator> <program.exe>...
source "$(dirname "$0")/common.sh"
folder=$1 objdump=$2 emulator=$3
shift 3
programs=("$@")

# DLLs of Windows itself; anything else would have to travel in the folder.
system_dlls=(advapi32.dll comctl32.dll comdlg32.dll dwmapi.dll gdi32.dll imm32.dll kernel32.dll msvcrt.dll
    ole32.dll oleacc.dll oleaut32.dll shell32.dll shlwapi.dll user32.dll uxtheme.dll version.dll winmm.dll)
system_dlls=" ${system_dlls[*]} "

pack_portable "$folder" ZIP zip
(cd "$scratch/unpacked" && "$cmake" -E tar xf "$archive")
top=$(ls -A "$scratch/unpacked")
[ "$top" = "$folder" ] || fail "the archive unpacks into '$top', not one folder '$folder'"

dir="$scratch/unpacked/$folder"
expected=$(printf '%s\n' "${programs[@]}" | sort)
listing=$(cd "$dir" && ls -A | sort)
[ "$listing" = "$expected" ] || fail "the folder holds: $(echo $listing), expected: $(echo $expected)"

for program in "${programs[@]}"; do
    exe="$dir/$program"
    [ -f "$exe" ] || continue
    imports=$("$objdump" -p "$exe" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr 'A-Z' 'a-z')
    [ -n "$imports" ] || fail "$program: objdump found no imported DLL"
    for dll in $imports; do
        [[ "$system_dlls" == *" $dll "* ]] || fail "$program imports $dll, which Windows does not ship"
    done
    # The system's defences against exploits: addresses randomised (64-bit
    # wide), with the relocations that need, and no code run from data.
    headers=$("$objdump" -p -h "$exe")
    for flag in HIGH_ENTROPY_VA DYNAMIC_BASE NX_COMPAT; do
        grep -qw "$flag" <<<"$headers" || fail "$program is not marked $flag"
    done
    grep -q ' \.reloc ' <<<"$headers" || fail "$program has no relocations, so it always loads at one address"
    resources=$(wrestool -l "$exe")
    grep -q 'type=group_icon' <<<"$resources" || fail "$program carries no icon"
    # The icon is the project's: its largest image is the 256-pixel PNG.
    mkdir -p "$scratch/icons"
    wrestool -x --raw --type=3 "$exe" -o "$scratch/icons"
    found_png=
    for image in "$scratch"/icons/*; do
        cmp -s "$image" "$source/packaging/icons/brenvix-256.png" && found_png=1
    done
    [ -n "$found_png" ] || fail "$program's icon is not packaging/icons/brenvix.ico"
    rm -rf "$scratch/icons"
    info=$(wrestool -x --raw --type=16 "$exe" | iconv -f UTF-16LE -t UTF-8 -c | tr -c '[:print:]' ' ' | tr -s ' ')
    for field in "ProductName Brenvix" "ProductVersion $version" "FileVersion $version" \
        "OriginalFilename $program"; do
        [[ "$info" == *"$field"* ]] || fail "$program's version information lacks \"$field\": $info"
    done
done

mix="$dir/brenvix-mix.exe"
check_version() {
    local out
    if ! out=$("$emulator" "$1" --version 2>&1); then
        fail "$1 --version failed: $out"
    elif [[ "$out" != *"$version"* ]]; then
        fail "$1 --version does not name $version: $out"
    fi
}
check_version "$mix"
mv "$dir" "$scratch/moved elsewhere"
check_version "$scratch/moved elsewhere/brenvix-mix.exe"
finish
