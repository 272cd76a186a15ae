#!/usr/bin/env bash
# `cmake --install` of this test's own build tree into a temporary prefix: exactly the
# expected files, copies of their sources (the manual pages and the changelog
# compressed), the copyright file made from LICENSE, and programs, season, manual pages
# and completion that work from the installed places.
# Run as: bash install.sh BOXTALLY_BINARY SAMPLE_BINARY (the build tree is the
# binaries' folder).
source "$(dirname "$0")/../test_lib.bash"
BOXTALLY=${1:?usage: $0 BOXTALLY_BINARY SAMPLE_BINARY}
build=$(cd "$(dirname "$BOXTALLY")" && pwd)
BOXTALLY=$build/$(basename "$BOXTALLY")
completion_library=/usr/share/bash-completion/bash_completion
[ -r "$completion_library" ] || skip "bash-completion is not installed"
require_commands man

make_work_folder

prefix=$WORK/prefix
if ! cmake --install "$build" --prefix "$prefix" >"$WORK/install.log" 2>&1; then
    cat "$WORK/install.log"
    fail "cmake --install $build"
    finish
fi

# Installed path: its source in the tree (a .gz: compressed, the same text once
# uncompressed). The copyright file is made from LICENSE, checked below.
season=share/doc/boxtally/samples/season1992
sources="
bin/boxtally:
bin/boxtally-sample:
share/man/man1/boxtally.1.gz:doc/boxtally.1
share/man/man1/boxtally-sample.1.gz:doc/boxtally-sample.1
share/bash-completion/completions/boxtally:completion/boxtally.bash
share/bash-completion/completions/boxtally-sample:completion/boxtally-sample.bash
share/doc/boxtally/README.md:README.md
share/doc/boxtally/copyright:
share/doc/boxtally/changelog.gz:packaging/debian/changelog"
for file in README.md AL_NL92.league.toml AL_NL92.sts AL_NL92.stb AL_NL92.stp AL_NL92B.sts AL_NL92B.stb \
    AL_NL92B.stp; do
    sources+=$'\n'"$season/$file:samples/season1992/$file"
done
expected=$(cut -d: -f1 <<<"${sources#$'\n'}" | LC_ALL=C sort)
installed=$(cd "$prefix" && find . ! -type d | sed 's|^\./||' | LC_ALL=C sort)
expect_equal "the installed files" "$(paste -sd ' ' <<<"$installed")" "$(paste -sd ' ' <<<"$expected")"
while IFS=: read -r path source; do
    [ -n "$source" ] || continue
    if [[ $path == *.gz ]]; then
        # gzip's header with no file name (flags 0) and no time (0): the same bytes
        # from the same text on every build.
        header=$(od -An -tx1 -N8 "$prefix/$path" | tr -d ' \n')
        expect_equal "$path is gzip-compressed with no name or time in it" "$header" 1f8b080000000000
        if gzip -dc "$prefix/$path" | cmp -s - "$ROOT/$source"; then
            pass "$path is $source"
        else
            fail "$path differs from $source"
        fi
    elif cmp -s "$prefix/$path" "$ROOT/$source"; then
        pass "$path is $source"
    else
        fail "$path differs from $source"
    fi
done <<<"${sources#$'\n'}"

# The copyright file holds LICENSE's copyright line and its text as the Expat licence
# paragraph: lines indented by one space, an empty line written " .".
copyright=$prefix/share/doc/boxtally/copyright
expat=$(awk '/^License: Expat$/ { text = 1; next } text && /^ ./ { print; next } { text = 0 }' \
    "$copyright" | sed 's/^ //; s/^\.$//')
expect_equal "the copyright file's Expat text is LICENSE's" "$expat" "$(sed -n '/^Permission/,$p' "$ROOT/LICENSE")"
holder=$(sed -n 's/^Copyright (c) //p' "$ROOT/LICENSE")
grep -qxF "Copyright: $holder" "$copyright" && pass "the copyright file names $holder" ||
    fail "the copyright file does not name LICENSE's holder: $holder"

for program in boxtally boxtally-sample; do
    expect_equal "$program --version" "$("$prefix/bin/$program" --version 2>&1)" "$program 2.0"
done

# The installed season, reported by the installed program, is the report the build's
# program makes of the season in the tree.
mkdir "$WORK/tree"
cp "$ROOT"/samples/season1992/AL_NL92.st? "$WORK/tree/"
(cd "$prefix/$season" && SOURCE_DATE_EPOCH=0 "$prefix/bin/boxtally" --batch AL_NL92 --quiet \
    --output "$WORK/installed.PRN") || fail "the installed boxtally on the installed season"
(cd "$WORK/tree" && SOURCE_DATE_EPOCH=0 "$BOXTALLY" --batch AL_NL92 --quiet --output "$WORK/tree.PRN") ||
    fail "the built boxtally on the season of the tree"
if grep -q $'^End of Report\r$' "$WORK/installed.PRN" && cmp -s "$WORK/installed.PRN" "$WORK/tree.PRN"; then
    pass "the installed season's report"
else
    fail "the installed season's report is not the tree's"
fi

for page in boxtally boxtally-sample; do
    expect_equal "man finds the installed $page page" "$(MANPATH=$prefix/share/man man -w "$page" 2>&1)" \
        "$prefix/share/man/man1/$page.1.gz"
done

# bash-completion loads only the file named after the command: the sample tool's
# completion finds the season names in boxtally's file beside it.
completions=$prefix/share/bash-completion/completions
loaded=$(bash -c '. "$1"; . "$2"; declare -F _boxtally_sample _boxtally_seasons' _ \
    "$completion_library" "$completions/boxtally-sample" 2>&1 | paste -sd ' ')
expect_equal "the installed sample tool's completion" "$loaded" "_boxtally_sample _boxtally_seasons"

finish
