#!/bin/sh
# brenvix-mix.exe's standard streams and arguments, compared with the build
# machine's own brenvix-mix: the same bytes out for CR LF lines, a Ctrl-Z in
# the input and the end of a batch, and for arguments beyond ASCII.
#   windows_streams_test.sh HOST_MIX TARGET_MIX EMULATOR [ARGS...]
set -eu
host=$1 target=$2
shift 2
. "$(dirname "$0")/hostmix.sh"
failed=0

# same NAME ARGS...: runs both programs on $dir/in and compares status,
# output and errors byte for byte.
same() {
    name=$1
    shift
    set +e
    LC_ALL=C "$host" "$@" <"$dir/in" >"$dir/host.out" 2>"$dir/host.err"
    echo $? >"$dir/host.status"
    # wine decodes the Linux command line by the locale it starts in.
    LC_ALL=C.UTF-8 "$emulator" "$target" "$@" <"$dir/in" >"$dir/target.out" 2>"$dir/target.err"
    echo $? >"$dir/target.status"
    set -e
    for part in status out err; do
        if ! cmp -s "$dir/host.$part" "$dir/target.$part"; then
            echo "FAIL $name: $part differs" >&2
            echo "  Linux:   $(od -c "$dir/host.$part" | head -5)" >&2
            echo "  Windows: $(od -c "$dir/target.$part" | head -5)" >&2
            failed=1
        fi
    done
    [ "$failed" -ne 0 ] || echo "ok $name"
}
emulator=$1

# A Ctrl-Z (the old end-of-file mark of text mode) is a byte like any other:
# the lines after it are answered too, and no CR is added to the answers.
printf '50\tfuel-gal\t1\r\n\032\n50\ttext\t\032\n50\tfuel-gal\t2\n50\toil-oz\t1' >"$dir/in"
same "batch with CR LF and Ctrl-Z" --batch
grep -q '5.12' "$dir/target.out" || { echo "FAIL the line after Ctrl-Z was not answered" >&2; failed=1; }

: >"$dir/in"
same "an amount beyond ASCII in the error message" --ratio 50 --fuel "J$(printf '\303\266')rg $(printf '\342\234\223')"
same "a separator beyond ASCII" --ratio 50 --fuel "2$(printf '\331\253')5" --separator "$(printf '\331\253')"
same "the help" --help
exit "$failed"
