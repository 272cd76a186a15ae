#!/usr/bin/env bash
# `cmake --install` of this test's own build tree into a temporary prefix: exactly the
# expected files, copies of their sources, and programs, season, manual pages and
# completion that work from the installed places.
# Run as: bash install.sh BOXTALLY_BINARY SAMPLE_BINARY (the build tree is the
# binaries' folder).
set -u
BOXTALLY=${1:?usage: $0 BOXTALLY_BINARY SAMPLE_BINARY}
build=$(cd "$(dirname "$BOXTALLY")" && pwd)
BOXTALLY=$build/$(basename "$BOXTALLY")
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
completion_library=/usr/share/bash-completion/bash_completion
if [ ! -r "$completion_library" ] || ! command -v man >/dev/null; then
    echo "skipped: bash-completion or man is not installed"
    exit 77
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/boxtally-install.XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT
failures=0
pass() { echo "ok: $1"; }
fail() {
    echo "FAIL: $1"
    failures=$((failures + 1))
}
same() { if [ "$2" = "$3" ]; then pass "$1"; else fail "$1: '$2', expected '$3'"; fi; }

prefix=$work/prefix
if ! cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1; then
    cat "$work/install.log"
    fail "cmake --install $build"
    exit 1
fi

# Installed path: its source in the tree.
season=share/doc/boxtally/samples/season1992
sources="
bin/boxtally:
bin/boxtally-sample:
share/man/man1/boxtally.1:doc/boxtally.1
share/man/man1/boxtally-sample.1:doc/boxtally-sample.1
share/bash-completion/completions/boxtally:completion/boxtally.bash
share/bash-completion/completions/boxtally-sample:completion/boxtally-sample.bash
share/doc/boxtally/README.md:README.md"
for file in README.md AL_NL92.league.toml AL_NL92.sts AL_NL92.stb AL_NL92.stp AL_NL92B.sts AL_NL92B.stb \
    AL_NL92B.stp; do
    sources+=$'\n'"$season/$file:samples/season1992/$file"
done
expected=$(cut -d: -f1 <<<"${sources#$'\n'}" | LC_ALL=C sort)
installed=$(cd "$prefix" && find . ! -type d | sed 's|^\./||' | LC_ALL=C sort)
same "the installed files" "$(paste -sd ' ' <<<"$installed")" "$(paste -sd ' ' <<<"$expected")"
while IFS=: read -r path source; do
    [ -n "$source" ] || continue
    if cmp -s "$prefix/$path" "$root/$source"; then
        pass "$path is $source"
    else
        fail "$path differs from $source"
    fi
done <<<"${sources#$'\n'}"

for program in boxtally boxtally-sample; do
    same "$program --version" "$("$prefix/bin/$program" --version 2>&1)" "$program 2.0"
done

# The installed season, reported by the installed program, is the report the build's
# program makes of the season in the tree.
mkdir "$work/tree"
cp "$root"/samples/season1992/AL_NL92.st? "$work/tree/"
(cd "$prefix/$season" && SOURCE_DATE_EPOCH=0 "$prefix/bin/boxtally" --batch AL_NL92 --quiet \
    --output "$work/installed.PRN") || fail "the installed boxtally on the installed season"
(cd "$work/tree" && SOURCE_DATE_EPOCH=0 "$BOXTALLY" --batch AL_NL92 --quiet --output "$work/tree.PRN") ||
    fail "the built boxtally on the season of the tree"
if grep -q $'^End of Report\r$' "$work/installed.PRN" && cmp -s "$work/installed.PRN" "$work/tree.PRN"; then
    pass "the installed season's report"
else
    fail "the installed season's report is not the tree's"
fi

for page in boxtally boxtally-sample; do
    same "man finds the installed $page page" "$(MANPATH=$prefix/share/man man -w "$page" 2>&1)" \
        "$prefix/share/man/man1/$page.1"
done

# bash-completion loads only the file named after the command: the sample tool's
# completion finds the season names in boxtally's file beside it.
completions=$prefix/share/bash-completion/completions
loaded=$(bash -c '. "$1"; . "$2"; declare -F _boxtally_sample _boxtally_seasons' _ \
    "$completion_library" "$completions/boxtally-sample" 2>&1 | paste -sd ' ')
same "the installed sample tool's completion" "$loaded" "_boxtally_sample _boxtally_seasons"

echo "$failures failed"
[ "$failures" -eq 0 ]
