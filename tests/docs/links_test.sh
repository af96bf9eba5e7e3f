#!/usr/bin/env bash
# Every link of the README, CONTRIBUTING.md and docs/*.md leads somewhere: a
# relative link to a file of the source tree, and "#name" to a heading of the
# page it points into (named as a Markdown renderer names headings). Web
# addresses are not fetched.
#   <source dir>
set -euo pipefail
cd "$1"

failures=0
# The anchors of a page's headings: lower case, punctuation dropped, blanks
# turned into "-".
anchors() {
    grep -E '^#{1,6} ' "$1" | sed -E 's/^#+ +//' | tr 'A-Z' 'a-z' |
        sed -E 's/[^a-z0-9 _-]//g; s/ /-/g'
}

for page in README.md CONTRIBUTING.md docs/*.md; do
    dir=$(dirname "$page")
    # Inline links and images: ](target) or ](target "title").
    while IFS= read -r target; do
        case "$target" in
        http://* | https://* | mailto:*) continue ;;
        esac
        path=${target%%#*}
        fragment=
        [[ "$target" == *"#"* ]] && fragment=${target#*#}
        if [ -n "$path" ]; then
            file="$dir/$path"
            if [ ! -e "$file" ]; then
                echo "FAIL: $page links to $target, which does not exist"
                failures=$((failures + 1))
                continue
            fi
        else
            file=$page
        fi
        if [ -n "$fragment" ] && ! anchors "$file" | grep -qxF -- "$fragment"; then
            echo "FAIL: $page links to $target, but $file has no heading #$fragment"
            failures=$((failures + 1))
        fi
    done < <(grep -oE '\]\([^) ]+' "$page" | sed 's/^](//')
done
[ "$failures" -eq 0 ] && echo "every link leads somewhere"
exit $((failures > 0))
