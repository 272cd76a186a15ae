#!/usr/bin/env bash
# The zip a Windows user downloads, as that user would use it: unpacked into a fresh
# folder, it holds the two programs, the README and the 1992 season, and boxtally.exe
# run from there (under Wine) writes the season's report, equal to the Linux build's.
#
#   bash tests/windows/zip_package.sh BOXTALLY.zip LINUX_BOXTALLY
set -u
zip=${1:?usage: $0 BOXTALLY.zip LINUX_BOXTALLY}
linux=${2:?usage: $0 BOXTALLY.zip LINUX_BOXTALLY}
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/boxtally-zip.XXXXXX")
trap 'rm -rf "$work"' EXIT
export SOURCE_DATE_EPOCH=1000000000
failures=0
pass() { echo "ok: $*"; }
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

(cd "$work" && unzip -q "$zip") || { echo "FAIL: $zip does not unpack"; exit 1; }
folder=$(find "$work" -mindepth 1 -maxdepth 1 -type d)
listing=$(cd "$folder" && find . -type f | sort | tr '\n' ' ')
expected="./README.txt ./boxtally-sample.exe ./boxtally.exe ./samples/season1992/AL_NL92.league.toml \
./samples/season1992/AL_NL92.stb ./samples/season1992/AL_NL92.stp ./samples/season1992/AL_NL92.sts \
./samples/season1992/AL_NL92B.stb ./samples/season1992/AL_NL92B.stp ./samples/season1992/AL_NL92B.sts \
./samples/season1992/README.md "
[ "$listing" = "$expected" ] && pass "the zip holds the programs, the README and the season" ||
    fail "the zip holds: $listing"
head -1 "$folder/README.txt" | grep -q $'^# boxtally\r$' && pass "the README has CR LF line ends" ||
    fail "the README's first line: $(head -1 "$folder/README.txt" | od -c | head -2)"

(cd "$folder" && "$root/tools/wine-run.sh" boxtally.exe --batch 'samples\season1992\AL_NL92' --quiet </dev/null)
[ $? -eq 0 ] && pass "boxtally.exe runs from the unpacked zip" || fail "boxtally.exe failed"
mkdir "$work/linux"
cp "$root"/samples/season1992/AL_NL92.st? "$work/linux/"
mkdir -p "$work/linux/samples/season1992" && mv "$work/linux"/AL_NL92.st? "$work/linux/samples/season1992/"
(cd "$work/linux" && "$linux" --batch 'samples\season1992\AL_NL92' --quiet --output expected.prn)
cmp -s "$folder/samples/season1992/AL_NL92.PRN" "$work/linux/expected.prn" &&
    pass "its report is the Linux build's" || fail "the report differs from the Linux build's"

[ "$failures" -eq 0 ] && echo "all checks passed" || exit 1
