#!/usr/bin/env bash
# The Windows programs under Wine against the Linux build, byte for byte: the sample
# tool's seasons, the reports of the bundled and generated seasons in one sort pass and
# in many, the exports, and the file rules of a Windows system (backslashes, names in
# any letter case, device names, a read-only report, a failed run leaving the earlier
# report as it was, no temporary file left).
#
#   bash tests/windows/batch_reports.sh BOXTALLY.exe BOXTALLY-SAMPLE.exe LINUX_BOXTALLY LINUX_SAMPLE
set -u
windows=${1:?usage: $0 BOXTALLY.exe BOXTALLY-SAMPLE.exe LINUX_BOXTALLY LINUX_SAMPLE}
windows_sample=${2:?} linux=${3:?} linux_sample=${4:?}
root=$(cd "$(dirname "$0")/../.." && pwd)
run=$root/tools/wine-run.sh
if [ ! -x "$linux" ] || [ ! -x "$linux_sample" ]; then
    echo "FAIL: the Linux build's programs are missing: $linux $linux_sample"
    exit 1
fi
work=$(mktemp -d "${TMPDIR:-/tmp}/boxtally-winbatch.XXXXXX")
trap 'rm -rf "$work"' EXIT
export SOURCE_DATE_EPOCH=1000000000
failures=0
pass() { echo "ok: $*"; }
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
same_files() {  # what, file, file
    if cmp -s "$2" "$3"; then pass "$1"; else fail "$1: $2 and $3 differ"; fi
}
expect_status() {  # what, got, expected
    if [ "$2" = "$3" ]; then pass "$1"; else fail "$1: exit status $2, expected $3"; fi
}
wine_in() {  # folder, program, arguments...: runs under Wine in the folder
    local folder=$1
    shift
    (cd "$folder" && "$run" "$@" </dev/null)
}

# The sample tool writes the same bytes on both systems.
mkdir "$work/linux" "$work/windows"
for seed in 1 7; do
    (cd "$work/linux" && "$linux_sample" "S$seed" --seed "$seed" --teams 28 >/dev/null)
    wine_in "$work/windows" "$windows_sample" "S$seed" --seed "$seed" --teams 28 >/dev/null
    for ext in sts stb stp; do
        same_files "sample season $seed .$ext" "$work/linux/S$seed.$ext" "$work/windows/S$seed.$ext"
    done
done

# Reports: the bundled seasons and the generated ones, in one pass and in many.
cp "$root"/samples/season1992/AL_NL92* "$work/linux/"
cp "$root"/samples/season1992/AL_NL92* "$work/windows/"
for season in AL_NL92 AL_NL92B S1 S7; do
    for memory in 2147483647 200000; do
        for modes in "full full" "leaders none"; do
            set -- $modes
            options=(--batting "$1" --pitching "$2" --sort-memory "$memory" --quiet)
            (cd "$work/linux" && "$linux" --batch "$season" "${options[@]}" --output linux.prn)
            wine_in "$work/windows" "$windows" --batch "$season" "${options[@]}" --output windows.prn
            expect_status "$season, memory $memory, $modes: Windows run" "$?" 0
            same_files "$season, memory $memory, $modes: the same report" \
                "$work/linux/linux.prn" "$work/windows/windows.prn"
        done
    done
done
(cd "$work/linux" && "$linux" --batch S7 --sort-memory 200000 --progress --output x.prn 2>progress.txt)
wine_in "$work/windows" "$windows" --batch S7 --sort-memory 200000 --progress --output x.prn 2>"$work/windows/progress.txt"
same_files "the progress lines of a run of many passes" "$work/linux/progress.txt" "$work/windows/progress.txt"

# Exports.
for format in csv json html; do
    mkdir -p "$work/linux/$format" "$work/windows/$format"
    target=$format
    [ "$format" = csv ] || target=$format/S1.$format
    (cd "$work/linux" && "$linux" --batch S1 --format "$format" --output "$target")
    wine_in "$work/windows" "$windows" --batch S1 --format "$format" --output "$target"
    for file in "$work/linux/$format"/*; do
        same_files "$format export $(basename "$file")" "$file" "$work/windows/$format/$(basename "$file")"
    done
done

# Standard output is binary: the report's CR LF and form feeds pass unchanged.
wine_in "$work/windows" "$windows" --batch S1 --output - >"$work/windows/stdout.prn"
(cd "$work/linux" && "$linux" --batch S1 --output - >stdout.prn)
same_files "the report on standard output" "$work/linux/stdout.prn" "$work/windows/stdout.prn"

# A reader of standard output that stops early ends the run quietly, with the status a
# Linux shell shows for SIGPIPE.
wine_in "$work/windows" "$windows" --batch S7 --output - 2>"$work/err.txt" | head -1 >/dev/null
expect_status "a pipeline's reader that stops early" "${PIPESTATUS[0]}" 141
[ ! -s "$work/err.txt" ] && pass "no message then" || fail "a message: $(cat "$work/err.txt")"

# Windows names: backslashes, any letter case, a folder named in any case.
mkdir -p "$work/windows/League/Data"
cp "$work/windows"/S1.st? "$work/windows/League/Data/"
wine_in "$work/windows" "$windows" --batch 'league\DATA\s1' --quiet
expect_status "a name with backslashes in another letter case" "$?" 0
mkdir -p "$work/linux/League/Data"
cp "$work/linux"/S1.st? "$work/linux/League/Data/"
(cd "$work/linux" && "$linux" --batch 'league\DATA\s1' --quiet --output typed.prn)
same_files "its report, beside the statistics files" "$work/linux/typed.prn" \
    "$(find "$work/windows/League/Data" -iname 's1.prn' | head -1)"

# Device names are written, never replaced: NUL takes the report, no file appears.
for device in NUL nul.prn 'League\LPT9.txt'; do
    wine_in "$work/windows" "$windows" --batch S1 --output "$device" --quiet >/dev/null 2>&1
    status=$?
    if [ "$device" = NUL ] || [ "$device" = nul.prn ]; then
        expect_status "--output $device" "$status" 0
    fi
    name=${device##*\\}
    [ ! -e "$work/windows/$name" ] && [ ! -e "$work/windows/League/$name" ] &&
        pass "no file named $device made" || fail "a file named $device was made"
done

# A failed run leaves the earlier report as it was, and no temporary file anywhere.
cp "$work/linux/linux.prn" "$work/windows/KEEP.PRN"
cp "$work/windows/S1.sts" "$work/windows/NOBAT.sts"
wine_in "$work/windows" "$windows" --batch NOBAT --output KEEP.PRN --quiet 2>"$work/err.txt"
expect_status "a season without its batting file" "$?" 1
same_files "the earlier report is kept" "$work/linux/linux.prn" "$work/windows/KEEP.PRN"
grep -q "NOBAT.stb" "$work/err.txt" && pass "the message names the file: $(tr -d '\r' <"$work/err.txt")" ||
    fail "the message does not name the file: $(cat "$work/err.txt")"

# A read-only report is refused and left as it was.
cp "$work/linux/linux.prn" "$work/windows/RO.PRN"
chmod a-w "$work/windows/RO.PRN"
wine_in "$work/windows" "$windows" --batch S7 --output RO.PRN --quiet 2>"$work/err.txt"
expect_status "a read-only report" "$?" 1
same_files "the read-only report is unchanged" "$work/linux/linux.prn" "$work/windows/RO.PRN"
grep -q "Permission denied" "$work/err.txt" && pass "the message says why" ||
    fail "the message: $(cat "$work/err.txt")"
chmod u+w "$work/windows/RO.PRN"

leftovers=$(cd "$work/windows" && find . -name '*.tmp' -o -name '~*' -o -name '.*.PRN*' -o -name 'boxtally-*' | head)
[ -z "$leftovers" ] && pass "no temporary file left in the season's folders" ||
    fail "temporary files left: $leftovers"

[ "$failures" -eq 0 ] && echo "all checks passed" || exit 1
