#!/usr/bin/env bash
# The Debian package that `cpack -G DEB` makes of this test's own build tree: lintian
# finds no error and no warning in it, its control fields, Depends naming the packages
# of exactly the shared libraries the programs link, its changelog's version, and the
# programs and the bundled season run from the unpacked files.
# The package is unpacked with dpkg-deb -x into a temporary folder, never installed.
# Run as: bash deb_package.sh BOXTALLY_BINARY SAMPLE_BINARY (the build tree is the
# binaries' folder).
source "$(dirname "$0")/../test_lib.bash"
BOXTALLY=${1:?usage: $0 BOXTALLY_BINARY SAMPLE_BINARY}
build=$(cd "$(dirname "$BOXTALLY")" && pwd)
require_commands cpack dpkg-deb dpkg-shlibdeps dpkg-parsechangelog lintian objdump ldd

make_work_folder

if ! cpack -G DEB -B "$WORK/out" --config "$build/CPackConfig.cmake" >"$WORK/cpack.log" 2>&1; then
    cat "$WORK/cpack.log"
    fail "cpack -G DEB"
    finish
fi
debs=("$WORK"/out/*.deb)
expect_equal "one package made" "${#debs[@]} ${debs[0]##*/}" "1 boxtally_2.0_$(dpkg --print-architecture).deb"
deb=${debs[0]}
field() { dpkg-deb -f "$deb" "$1"; }

# Debian's own checks, at their default level, with no override in the package.
# (lintian warns on stderr when run as root; its findings are on stdout.)
if findings=$(lintian --fail-on error,warning "$deb" 2>/dev/null) && [ -z "$findings" ]; then
    pass "lintian finds nothing"
else
    fail "lintian:"$'\n'"$findings"
fi

expect_equal "Package" "$(field Package)" "boxtally"
expect_equal "Architecture" "$(field Architecture)" "$(dpkg --print-architecture)"
for name in Maintainer Section Priority Description; do
    if [ -n "$(field "$name")" ]; then pass "$name: $(field "$name" | head -1)"; else fail "no $name"; fi
done
[[ $(field Maintainer) == *' <'*@*'>' ]] || fail "Maintainer is not 'Name <address>': $(field Maintainer)"

root=$WORK/root
dpkg-deb -x "$deb" "$root" || fail "dpkg-deb -x"
for path in usr/bin/boxtally usr/bin/boxtally-sample usr/share/man/man1/boxtally.1.gz \
    usr/share/man/man1/boxtally-sample.1.gz usr/share/bash-completion/completions/boxtally \
    usr/share/bash-completion/completions/boxtally-sample usr/share/doc/boxtally/README.md \
    usr/share/doc/boxtally/copyright usr/share/doc/boxtally/changelog.gz \
    usr/share/doc/boxtally/samples/season1992/README.md; do
    [ -f "$root/$path" ] || fail "the package has no $path"
done
# lintian's silence is earned, not asked for.
[ ! -e "$root/usr/share/lintian" ] || fail "the package ships lintian overrides"

# The package of each library the programs name (NEEDED), as the system found it.
owner() {
    local path=$1 candidate
    for candidate in "$path" "/usr$path" "$(readlink -f "$path")"; do
        dpkg -S "$candidate" 2>/dev/null | sed -n '1s/[:,].*//p' | grep . && return
    done
}
linked=$(for program in boxtally boxtally-sample; do
    binary=$root/usr/bin/$program
    for library in $(objdump -p "$binary" | awk '$1 == "NEEDED" { print $2 }'); do
        path=$(ldd "$binary" | awk -v l="$library" '$1 == l { print $3 }')
        owner "$path" || echo "unknown:$library"
    done
done | LC_ALL=C sort -u | paste -sd ' ')
depends=$(field Depends | tr ',' '\n' | sed 's/^ *//; s/ .*//' | LC_ALL=C sort -u | paste -sd ' ')
expect_equal "Depends names the packages of the linked libraries" "$depends" "$linked"
for library in libc6 libstdc++6 libncursesw6 libtinfo6; do
    [[ " $depends " == *" $library "* ]] || fail "Depends lacks $library: $depends"
done

version=$(field Version)
# A new version needs its entry in the changelog (lintian does not compare the two).
changelog=$(gzip -dc "$root/usr/share/doc/boxtally/changelog.gz" | dpkg-parsechangelog -l - -S Version 2>&1)
expect_equal "the changelog's latest version" "$changelog" "$version"
for program in boxtally boxtally-sample; do
    expect_equal "the unpacked $program --version" "$("$root/usr/bin/$program" --version 2>&1)" "$program $version"
done
season=$root/usr/share/doc/boxtally/samples/season1992/AL_NL92
(cd "$WORK" && "$root/usr/bin/boxtally" --batch "$season" --quiet --output "$WORK/r.PRN") ||
    fail "the unpacked boxtally on the unpacked season"
if grep -q $'^End of Report\r$' "$WORK/r.PRN" 2>/dev/null; then
    pass "the unpacked season's report ends with End of Report"
else
    fail "the unpacked season's report is not complete"
fi

finish
