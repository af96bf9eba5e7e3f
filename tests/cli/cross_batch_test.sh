#!/bin/sh
# brenvix-mix built for another CPU answers a batch exactly as the build
# machine's own brenvix-mix does, byte for byte.
#   cross_batch_test.sh HOST_MIX CORPUS TARGET_MIX EMULATOR [ARGS...]
# CORPUS and TARGET_MIX are programs for the target, run under EMULATOR.
set -eu
host=$1 corpus=$2 target=$3
shift 3
. "$(dirname "$0")/hostmix.sh"

"$@" "$corpus" 100000 >"$dir/batch"
LC_ALL=C "$host" --batch <"$dir/batch" >"$dir/host"
LC_ALL=C "$@" "$target" --batch <"$dir/batch" >"$dir/target"

lines=$(wc -l <"$dir/batch")
answers=$(wc -l <"$dir/host")
summary=$(cut -f1,2 "$dir/host" | sed 's/^ok\t.*/ok/' | sort | uniq -c | tr -s ' ' | tr '\n' ',')
echo "$lines lines; answers:$summary"
if [ "$answers" -ne "$lines" ]; then
    echo "expected one answer per line, got $answers" >&2
    exit 1
fi
if ! cmp "$dir/host" "$dir/target"; then
    diff "$dir/host" "$dir/target" | head -20 >&2
    exit 1
fi
echo "identical"
