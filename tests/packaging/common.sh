# Shared by the packaging tests: arguments, a scratch directory, and checks
# that report what they expected.
#   <cmake> <cpack> <build dir> <source dir> <app id> <version> [more]
set -euo pipefail
cmake=$1 cpack=$2 build=$3 source=$4 app_id=$5 version=$6
shift 6

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

expect_executable() {
    [ -f "$1" ] && [ -x "$1" ] || fail "not an executable file: $1"
}

expect_same_file() {
    cmp -s "$1" "$2" || fail "$2 is not a copy of $1"
}

# The line of a desktop entry or metainfo file that starts with $2, exactly.
expect_line() {
    grep -qxF -- "$2" "$1" || fail "$1 lacks the line: $2 (has: $(grep -F -- "${2%%=*}" "$1" | head -n 3))"
}

# A PNG's width and height from its header.
png_size() {
    local wh
    wh=$(od -An -tu1 -j16 -N8 "$1" | tr -s ' ' ' ')
    set -- $wh
    echo "$(($1 << 24 | $2 << 16 | $3 << 8 | $4))x$(($5 << 24 | $6 << 16 | $7 << 8 | $8))"
}

# Installed programs must not look for libraries in the build tree: the Qt
# libraries come from the system.
expect_no_runpath() {
    if readelf -d "$1" | grep -qE '\((RPATH|RUNPATH)\)'; then
        fail "$1 carries a library search path: $(readelf -d "$1" | grep -E 'RPATH|RUNPATH')"
    fi
}

# cmake --install into prefix $1, output to $2. The build folder's
# install_manifest.txt still lists the user's own last install afterwards;
# a lock keeps the packaging tests that run at once from mixing that up.
install_into() {
    local manifest="$build/install_manifest.txt" status=0
    (
        flock 9
        [ -e "$manifest" ] && cp -p "$manifest" "$scratch/manifest.saved"
        "$cmake" --install "$build" --prefix "$1" >"$2" 2>&1 || status=$?
        if [ -e "$scratch/manifest.saved" ]; then
            mv "$scratch/manifest.saved" "$manifest"
        else
            rm -f "$manifest"
        fi
        exit "$status"
    ) 9>"$build/packaging-tests.lock"
}

expect_version() {
    local out
    if ! out=$("$1" --version 2>&1); then
        fail "$1 --version failed: $out"
    elif [[ "$out" != *"$version"* ]]; then
        fail "$1 --version does not name $version: $out"
    fi
}

# Packs the portable folder named $1 with cpack's generator $2 into
# $scratch/out, sets $archive to it ($scratch/out/$1.$3) and makes the empty
# folder $scratch/unpacked to unpack it into; a failure ends the test with
# cpack's output.
pack_portable() {
    if ! (cd "$scratch" && "$cpack" -G "$2" --config "$build/CPackConfig.cmake" -B "$scratch/out") \
            >"$scratch/cpack.log" 2>&1; then
        cat "$scratch/cpack.log" >&2
        fail "cpack -G $2 failed"
        finish
    fi
    archive="$scratch/out/$1.$3"
    [ -f "$archive" ] || { fail "no $archive: $(ls "$scratch/out")"; finish; }
    mkdir "$scratch/unpacked"
}

finish() {
    if [ "$failures" -ne 0 ]; then
        echo "$failures check(s) failed" >&2
        exit 1
    fi
    echo "all checks passed"
}
