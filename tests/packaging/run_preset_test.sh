#!/usr/bin/env bash
# bash tools/run.sh installs only what building and running the window needs
# (tools/install-deps.sh run). Its preset must therefore configure without the
# test tools: here every lookup of GoogleTest, Google Benchmark and Qt Test
# fails, as on a machine that has only that set, and the window must still be
# built.
#   <cmake> <source dir>
set -euo pipefail
cmake=$1 source=$2

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

cd "$source"
if ! "$cmake" --preset run -B "$scratch/build" \
    -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON \
    -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON \
    -DCMAKE_DISABLE_FIND_PACKAGE_Qt6Test=ON >"$scratch/configure.log" 2>&1; then
    echo "FAIL: the run preset needs a test tool to configure:" >&2
    cat "$scratch/configure.log" >&2
    exit 1
fi
if ! grep -q '^build bin/brenvix:' "$scratch/build/build.ninja"; then
    echo "FAIL: the run preset does not build the window (bin/brenvix)" >&2
    exit 1
fi
echo "the run preset configures without the test tools and builds bin/brenvix"
