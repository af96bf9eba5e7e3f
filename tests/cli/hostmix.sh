# Sourced by the scripts that compare a brenvix-mix built for another system
# with the build machine's own, $host: stops with what to do where that one
# is missing, and gives them a scratch folder $dir, removed on exit.
if [ ! -x "$host" ]; then
    echo "No brenvix-mix of the build machine at $host: build the release preset first" \
        "(cmake --preset release && cmake --build --preset release)." >&2
    exit 1
fi
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
