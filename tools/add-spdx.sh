#!/usr/bin/env bash
# Puts the licence identifier "SPDX-License-Identifier: MIT" at the top of every source
# file that git tracks (C++, shell, Python, JavaScript, CSS, CMake), in the file's own
# comment form and after a "#!" line (and a Python coding line, which must stay among
# the first two). A file that has an identifier near its top is left alone, so a second
# run changes nothing. With --check nothing is changed: the files without one are
# listed, and the exit status is 1 when there are any.
#
#   tools/add-spdx.sh [--check] [TREE]    (TREE: a git work tree, by default this one)
set -euo pipefail
check=false
if [ "${1:-}" = --check ]; then
    check=true
    shift
fi
tree=${1:-$(dirname "$0")/..}
cd "$tree"
identifier="SPDX-License-Identifier: MIT"

# The identifier as a comment of the file's language.
comment_for() {
    case $1 in
    *.cpp | *.h | *.js) echo "// $identifier" ;;
    *.css) echo "/* $identifier */" ;;
    *) echo "# $identifier" ;;
    esac
}

# How many lines stay above the identifier: a "#!" line, then a Python coding line.
lines_above() {
    local file=$1 count=0
    [[ $(sed -n 1p "$file") == '#!'* ]] && count=1
    if [[ $file == *.py ]] && sed -n "$((count + 1))p" "$file" | grep -Eq '^[[:space:]]*#.*coding[:=]'; then
        count=$((count + 1))
    fi
    echo "$count"
}

missing=0
while IFS= read -r -d '' file; do
    # Not a tracked file that is gone, nor a link (sed -i would put a file in its place).
    [ -f "$file" ] && [ ! -L "$file" ] || continue
    head -n 5 "$file" | grep -q "SPDX-License-Identifier:" && continue
    missing=$((missing + 1))
    if $check; then
        echo "no licence identifier: $file"
        continue
    fi
    line=$(comment_for "$file")
    above=$(lines_above "$file")
    if [ ! -s "$file" ]; then
        printf '%s\n' "$line" >"$file"
    elif [ "$above" -eq 0 ]; then
        sed -i "1i\\$line" "$file"
    else
        sed -i "${above}a\\$line" "$file"
    fi
done < <(git ls-files -z -- '*.cpp' '*.h' '*.sh' '*.bash' '*.py' '*.js' '*.css' '*.cmake' \
    'CMakeLists.txt' '*/CMakeLists.txt')

if $check; then
    [ "$missing" -eq 0 ] && echo "every source file has a licence identifier"
    [ "$missing" -eq 0 ]
else
    echo "licence identifier added to $missing files"
fi
