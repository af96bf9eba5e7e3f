#!/usr/bin/env bash
# Fails, naming the places, when a C++ source is not as clang-format 14 writes
# it under the project's .clang-format. Another clang-format version lays out
# some constructs differently, so the version is fixed. To put the sources
# right: bash tools/check-format.sh --fix
set -euo pipefail
cd "$(dirname "$0")/.."

format=clang-format-14
command -v "$format" >/dev/null || { echo "check-format: $format is missing (bash tools/install-deps.sh)" >&2; exit 1; }

# The sources git tracks; outside a checkout, every C++ file but the builds'
# and the npm packages'.
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -d '' files < <(git ls-files -z -- '*.cpp' '*.h')
else
    mapfile -d '' files < <(find . \( -path ./build -o -path ./node_modules \) -prune -o \
        -type f \( -name '*.cpp' -o -name '*.h' \) -print0)
fi

if [[ "${1:-}" == --fix ]]; then
    "$format" -i -- "${files[@]}"
else
    "$format" --dry-run --Werror -- "${files[@]}"
    echo "check-format: ${#files[@]} files as clang-format writes them"
fi
