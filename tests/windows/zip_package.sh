#!/usr/bin/env bash
# The zip a Windows user downloads, as that user would use it: unpacked into a fresh
# folder, it holds the two programs, the README and the 1992 season, and boxtally.exe
# run from there (under Wine) writes the season's report, equal to the Linux build's.
#
#   bash tests/windows/zip_package.sh BOXTALLY.zip LINUX_BOXTALLY
source "$(dirname "$0")/../test_lib.bash"
zip=${1:?usage: $0 BOXTALLY.zip LINUX_BOXTALLY}
linux=${2:?usage: $0 BOXTALLY.zip LINUX_BOXTALLY}
make_work_folder
export SOURCE_DATE_EPOCH=1000000000

(cd "$WORK" && unzip -q "$zip") || { echo "FAIL: $zip does not unpack"; exit 1; }
folder=$(find "$WORK" -mindepth 1 -maxdepth 1 -type d)
listing=$(cd "$folder" && find . -type f | sort | tr '\n' ' ')
expected="./README.txt ./boxtally-sample.exe ./boxtally.exe ./samples/season1992/AL_NL92.stb \
./samples/season1992/AL_NL92.stp ./samples/season1992/AL_NL92.sts ./samples/season1992/AL_NL92B.stb \
./samples/season1992/AL_NL92B.stp ./samples/season1992/AL_NL92B.sts ./samples/season1992/README.md "
[ "$listing" = "$expected" ] && pass "the zip holds the programs, the README and the season" ||
    fail "the zip holds: $listing"
head -1 "$folder/README.txt" | grep -q $'^# boxtally\r$' && pass "the README has CR LF line ends" ||
    fail "the README's first line: $(head -1 "$folder/README.txt" | od -c | head -2)"

(cd "$folder" && "$ROOT/tools/wine-run.sh" boxtally.exe --batch 'samples\season1992\AL_NL92' --quiet </dev/null)
[ $? -eq 0 ] && pass "boxtally.exe runs from the unpacked zip" || fail "boxtally.exe failed"
mkdir "$WORK/linux"
cp "$ROOT"/samples/season1992/AL_NL92.st? "$WORK/linux/"
mkdir -p "$WORK/linux/samples/season1992" && mv "$WORK/linux"/AL_NL92.st? "$WORK/linux/samples/season1992/"
(cd "$WORK/linux" && "$linux" --batch 'samples\season1992\AL_NL92' --quiet --output expected.prn)
cmp -s "$folder/samples/season1992/AL_NL92.PRN" "$WORK/linux/expected.prn" &&
    pass "its report is the Linux build's" || fail "the report differs from the Linux build's"

finish
