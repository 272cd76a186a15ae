#!/usr/bin/env bash
# The Windows programs under Wine against the Linux build, byte for byte: the sample
# tool's seasons, the reports of the bundled and generated seasons in one sort pass and
# in many, the exports, and the file rules of a Windows system (backslashes, names in
# any letter case, device names, a read-only report, a failed run leaving the earlier
# report as it was, no temporary file left).
#
#   bash tests/windows/batch_reports.sh BOXTALLY.exe BOXTALLY-SAMPLE.exe LINUX_BOXTALLY LINUX_SAMPLE
source "$(dirname "$0")/../test_lib.bash"
windows=${1:?usage: $0 BOXTALLY.exe BOXTALLY-SAMPLE.exe LINUX_BOXTALLY LINUX_SAMPLE}
windows_sample=${2:?} linux=${3:?} linux_sample=${4:?}
run=$ROOT/tools/wine-run.sh
if [ ! -x "$linux" ] || [ ! -x "$linux_sample" ]; then
    fail "the Linux build's programs are missing: $linux $linux_sample"
    finish
fi
make_work_folder
export SOURCE_DATE_EPOCH=1000000000
wine_in() {  # folder, program, arguments...: runs under Wine in the folder
    local folder=$1
    shift
    (cd "$folder" && "$run" "$@" </dev/null)
}

# The sample tool writes the same bytes on both systems.
mkdir "$WORK/linux" "$WORK/windows"
for seed in 1 7; do
    (cd "$WORK/linux" && "$linux_sample" "S$seed" --seed "$seed" --teams 28 >/dev/null)
    wine_in "$WORK/windows" "$windows_sample" "S$seed" --seed "$seed" --teams 28 >/dev/null
    for ext in sts stb stp; do
        expect_same_files "sample season $seed .$ext" "$WORK/linux/S$seed.$ext" "$WORK/windows/S$seed.$ext"
    done
done

# Reports: the bundled seasons and the generated ones, in one pass and in many.
cp "$ROOT"/samples/season1992/AL_NL92* "$WORK/linux/"
cp "$ROOT"/samples/season1992/AL_NL92* "$WORK/windows/"
for season in AL_NL92 AL_NL92B S1 S7; do
    for memory in 2147483647 200000; do
        for modes in "full full" "leaders none"; do
            set -- $modes
            options=(--batting "$1" --pitching "$2" --sort-memory "$memory" --quiet)
            (cd "$WORK/linux" && "$linux" --batch "$season" "${options[@]}" --output linux.prn)
            wine_in "$WORK/windows" "$windows" --batch "$season" "${options[@]}" --output windows.prn
            expect_equal "$season, memory $memory, $modes: Windows run: exit status" "$?" 0
            expect_same_files "$season, memory $memory, $modes: the same report" \
                "$WORK/linux/linux.prn" "$WORK/windows/windows.prn"
        done
    done
done
(cd "$WORK/linux" && "$linux" --batch S7 --sort-memory 200000 --progress --output x.prn 2>progress.txt)
wine_in "$WORK/windows" "$windows" --batch S7 --sort-memory 200000 --progress --output x.prn 2>"$WORK/windows/progress.txt"
expect_same_files "the progress lines of a run of many passes" "$WORK/linux/progress.txt" "$WORK/windows/progress.txt"

# Exports.
for format in csv json html; do
    mkdir -p "$WORK/linux/$format" "$WORK/windows/$format"
    target=$format
    [ "$format" = csv ] || target=$format/S1.$format
    (cd "$WORK/linux" && "$linux" --batch S1 --format "$format" --output "$target")
    wine_in "$WORK/windows" "$windows" --batch S1 --format "$format" --output "$target"
    for file in "$WORK/linux/$format"/*; do
        expect_same_files "$format export $(basename "$file")" "$file" "$WORK/windows/$format/$(basename "$file")"
    done
done

# Standard output is binary: the report's CR LF and form feeds pass unchanged.
wine_in "$WORK/windows" "$windows" --batch S1 --output - >"$WORK/windows/stdout.prn"
(cd "$WORK/linux" && "$linux" --batch S1 --output - >stdout.prn)
expect_same_files "the report on standard output" "$WORK/linux/stdout.prn" "$WORK/windows/stdout.prn"

# A reader of standard output that stops early ends the run quietly, with the status a
# Linux shell shows for SIGPIPE.
wine_in "$WORK/windows" "$windows" --batch S7 --output - 2>"$WORK/err.txt" | head -1 >/dev/null
expect_equal "a pipeline's reader that stops early: exit status" "${PIPESTATUS[0]}" 141
[ ! -s "$WORK/err.txt" ] && pass "no message then" || fail "a message: $(cat "$WORK/err.txt")"

# Windows names: backslashes, any letter case, a folder named in any case.
mkdir -p "$WORK/windows/League/Data"
cp "$WORK/windows"/S1.st? "$WORK/windows/League/Data/"
wine_in "$WORK/windows" "$windows" --batch 'league\DATA\s1' --quiet
expect_equal "a name with backslashes in another letter case: exit status" "$?" 0
mkdir -p "$WORK/linux/League/Data"
cp "$WORK/linux"/S1.st? "$WORK/linux/League/Data/"
(cd "$WORK/linux" && "$linux" --batch 'league\DATA\s1' --quiet --output typed.prn)
expect_same_files "its report, beside the statistics files" "$WORK/linux/typed.prn" \
    "$(find "$WORK/windows/League/Data" -iname 's1.prn' | head -1)"

# Device names are written, never replaced: NUL takes the report, no file appears.
for device in NUL nul.prn 'League\LPT9.txt'; do
    wine_in "$WORK/windows" "$windows" --batch S1 --output "$device" --quiet >/dev/null 2>&1
    status=$?
    if [ "$device" = NUL ] || [ "$device" = nul.prn ]; then
        expect_equal "--output $device: exit status" "$status" 0
    fi
    name=${device##*\\}
    [ ! -e "$WORK/windows/$name" ] && [ ! -e "$WORK/windows/League/$name" ] &&
        pass "no file named $device made" || fail "a file named $device was made"
done

# A failed run leaves the earlier report as it was, and no temporary file anywhere.
cp "$WORK/linux/linux.prn" "$WORK/windows/KEEP.PRN"
cp "$WORK/windows/S1.sts" "$WORK/windows/NOBAT.sts"
wine_in "$WORK/windows" "$windows" --batch NOBAT --output KEEP.PRN --quiet 2>"$WORK/err.txt"
expect_equal "a season without its batting file: exit status" "$?" 1
expect_same_files "the earlier report is kept" "$WORK/linux/linux.prn" "$WORK/windows/KEEP.PRN"
grep -q "NOBAT.stb" "$WORK/err.txt" && pass "the message names the file: $(tr -d '\r' <"$WORK/err.txt")" ||
    fail "the message does not name the file: $(cat "$WORK/err.txt")"

# A read-only report is refused and left as it was.
cp "$WORK/linux/linux.prn" "$WORK/windows/RO.PRN"
chmod a-w "$WORK/windows/RO.PRN"
wine_in "$WORK/windows" "$windows" --batch S7 --output RO.PRN --quiet 2>"$WORK/err.txt"
expect_equal "a read-only report: exit status" "$?" 1
expect_same_files "the read-only report is unchanged" "$WORK/linux/linux.prn" "$WORK/windows/RO.PRN"
grep -q "Permission denied" "$WORK/err.txt" && pass "the message says why" ||
    fail "the message: $(cat "$WORK/err.txt")"
chmod u+w "$WORK/windows/RO.PRN"

leftovers=$(cd "$WORK/windows" && find . -name '*.tmp' -o -name '~*' -o -name '.*.PRN*' -o -name 'boxtally-*' | head)
[ -z "$leftovers" ] && pass "no temporary file left in the season's folders" ||
    fail "temporary files left: $leftovers"

finish
