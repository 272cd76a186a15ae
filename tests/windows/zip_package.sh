#!/usr/bin/env bash
# The zip a Windows user downloads, as that user would use it: unpacked into a fresh
# folder whose name has a space, it holds the two programs, the README and the 1992
# season, and boxtally.exe run from there (under Wine) writes the season's report,
# equal to the Linux build's. The README is the Windows users' page with CR LF line
# ends, and every command it shows runs: each batch command does in the unpacked
# folder what the Linux build does in a copy of it, byte for byte, and the session is
# typed through as the README tells (in tmux).
#
#   bash tests/windows/zip_package.sh BOXTALLY.zip LINUX_BOXTALLY
source "$(dirname "$0")/../test_lib.bash"
zip=$(absolute_path "${1:?usage: $0 BOXTALLY.zip LINUX_BOXTALLY}")
linux=$(absolute_path "${2:?usage: $0 BOXTALLY.zip LINUX_BOXTALLY}")
# The pane helpers; the programs they run are the unpacked ones, named below.
source "$ROOT/tests/e2e/tmux_session.bash" "$zip" "$linux"
WINE_RUN=$ROOT/tools/wine-run.sh

downloads="$WORK/My Downloads"
mkdir "$downloads"
(cd "$downloads" && unzip -q "$zip") || { echo "FAIL: $zip does not unpack"; exit 1; }
folder=$(find "$downloads" -mindepth 1 -maxdepth 1 -type d)
listing=$(cd "$folder" && find . -type f | sort | tr '\n' ' ')
expected="./LICENSE.txt ./README.txt ./boxtally-sample.exe ./boxtally.exe \
./samples/season1992/AL_NL92.league.toml ./samples/season1992/AL_NL92.stb \
./samples/season1992/AL_NL92.stp ./samples/season1992/AL_NL92.sts ./samples/season1992/AL_NL92B.stb \
./samples/season1992/AL_NL92B.stp ./samples/season1992/AL_NL92B.sts ./samples/season1992/README.md "
[ "$listing" = "$expected" ] && pass "the zip holds the programs, the README and the season" ||
    fail "the zip holds: $listing"

# The README: the Windows users' page, every line ended by CR LF (for Notepad).
readme=$folder/README.txt
expect_equal "lines of README.txt without CR LF" "$(grep -vc $'\r$' "$readme")" 0
expect_equal "README.txt's first line" "$(head -1 "$readme")" $'# boxtally for Windows\r'
cmp -s <(tr -d '\r' <"$readme") "$ROOT/doc/windows.md" && pass "README.txt is doc/windows.md" ||
    fail "README.txt is not doc/windows.md with CR LF line ends"

(cd "$folder" && "$WINE_RUN" boxtally.exe --batch 'samples\season1992\AL_NL92' --quiet </dev/null)
[ $? -eq 0 ] && pass "boxtally.exe runs from the unpacked zip" || fail "boxtally.exe failed"
mkdir "$WORK/linux"
cp "$ROOT"/samples/season1992/AL_NL92.st? "$WORK/linux/"
mkdir -p "$WORK/linux/samples/season1992" && mv "$WORK/linux"/AL_NL92.st? "$WORK/linux/samples/season1992/"
(cd "$WORK/linux" && "$linux" --batch 'samples\season1992\AL_NL92' --quiet --output expected.prn)
cmp -s "$folder/samples/season1992/AL_NL92.PRN" "$WORK/linux/expected.prn" &&
    pass "its report is the Linux build's" || fail "the report differs from the Linux build's"

# --- The commands the README shows ----------------------------------------------
# Each line of its code blocks, in order, from the unpacked folder: "cd FOLDER", or
# boxtally.exe with its arguments (no quotes). A batch command runs under Wine and,
# in a copy of the folder, as the Linux build; afterwards both folders hold the same
# files. A printer's job goes to a command that succeeds only when the report's last
# line reaches it. Without --batch, the session: the season's name typed and the
# questions answered as the README says. Any other line is a fault of this test or of
# the README.
twin=$WORK/twin
cp -a "$folder" "$twin"
same_folders() {  # what
    local differences
    differences=$(diff -r "$folder" "$twin" 2>&1)
    if [ -z "$differences" ]; then
        pass "$1: the same files as the Linux build's"
    else
        fail "$1: $differences"
    fi
}
run_session() {  # folder, program as the README gives it
    DATA=$1
    start_session -- "$WINE_RUN" "$2"
    enter_season AL_NL92 60 || return 1
    keys n
    answer_sections full full || return 1
    wait_for "Do you want to view this file now?" 60 || return 1
    keys n
    wait_for_exit 30 || return 1
    expect_equal "the session: exit status" "$(exit_status)" 0
}

commands=$(tr -d '\r' <"$readme" | awk '/^```/ { inside = !inside; next } inside')
[ -n "$commands" ] && pass "the README shows $(wc -l <<<"$commands") command lines" ||
    fail "no command in the README"
here=. # the current folder, from the unpacked folder, with slashes
while IFS= read -r line; do
    read -r -a words <<<"$line"
    program=${words[0]//\\//}
    if [[ $line == *'"'* ]]; then
        fail "README command with quotes, which this test does not run: $line"
    elif [ "${words[0]}" = cd ] && [ "${#words[@]}" -eq 2 ]; then
        here=$here/${words[1]//\\//}
        [ -d "$folder/$here" ] && pass "$line" || fail "$line: no such folder"
    elif [[ ! $program =~ (^|/)boxtally\.exe$ ]]; then
        fail "README command this test does not know: $line"
    elif [ ! -f "$folder/$here/$program" ]; then
        fail "$line: no such program in $here"
    elif [[ " $line " == *" --batch "* ]]; then
        arguments=("${words[@]:1}")
        (cd "$folder/$here" && BOXTALLY_PRINTER='find.exe "End of Report"' \
            "$WINE_RUN" "$program" "${arguments[@]}" </dev/null 2>"$WORK/errors")
        expect_equal "$line: exit status" "$?" 0
        expect_equal "$line: messages" "$(cat "$WORK/errors")" ""
        (cd "$twin/$here" && BOXTALLY_PRINTER="grep -q End.of.Report" "$linux" "${arguments[@]}" </dev/null)
        same_folders "$line"
    else
        run_session "$folder/$here" "$program" || fail "$line: the session as the README tells"
        (cd "$twin/$here" && "$linux" --batch AL_NL92 --quiet)
        same_folders "$line"
    fi
done <<<"$commands"

finish
