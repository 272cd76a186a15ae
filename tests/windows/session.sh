#!/usr/bin/env bash
# The interactive session of boxtally.exe under Wine in a tmux pane of 80x25, as a person
# would see it: the title screen, a name typed, the questions answered, the sort's
# screen, the end notice, exit 0, and the report equal to the Linux build's batch
# report of the same answers. Uses the helpers of the Linux end-to-end tests.
#
#   bash tests/windows/session.sh BOXTALLY.exe BOXTALLY-SAMPLE.exe LINUX_BOXTALLY
LINUX_BOXTALLY=${3:?usage: $0 BOXTALLY.exe BOXTALLY-SAMPLE.exe LINUX_BOXTALLY}
source "$(dirname "$0")/../test_lib.bash"
source "$(dirname "$0")/../e2e/tmux_session.bash" "$1" "$2"
WINE_RUN=$ROOT/tools/wine-run.sh

# The season, made by the Windows sample tool.
(cd "$DATA" && "$WINE_RUN" "$SAMPLE" SEASON --seed 1 </dev/null >/dev/null) ||
    { echo "FAIL: the sample season could not be written"; exit 1; }

start_session -- "$WINE_RUN" "$BOXTALLY"
# The first run of a fresh build makes the Wine prefix first (about ten seconds).
wait_for "Statistics Printing Program" 90 || finish
expect_row 12 "(Don't type a file extension - No input will abort):"

enter_season season 30 || finish
expect_row 12 "(Don't type a file extension - No input will abort):   SEASON"
expect_row 16 "  may view or print later. [Y,n]  Y"
keys "n"
wait_for "Individual Batting Stats?" || finish
keys "n"
wait_for "Batting Leaders' Tables?" || finish
keys Enter
wait_for "Pitching Individual Stats?" || finish
keys "y"

wait_for "Do you want to view this file now?" 60 || finish
expect_row 3 "-------------> SEASON.PRN has been created. <-------------"
expect_row 9 "Do you want to view this file now? [Y,n] Y"
keys "n"
wait_for_exit 30 || finish
expect_equal "exit status" "$(exit_status)" "0"
[[ "$(screen_text)" == *"BOXTALLY session completed."* ]] && pass "the last line stays on the console" ||
    fail "no 'BOXTALLY session completed.' after the end"

if cmp -s "$DATA/SEASON.PRN" <(cd "$DATA" && "$LINUX_BOXTALLY" --batch SEASON --batting leaders \
    --pitching full --output - --quiet); then
    pass "the report equals the Linux batch report (leaders, full)"
else
    fail "the report differs from the Linux batch report"
fi
expect_equal "files in the folder" "$(data_files)" "SEASON.PRN SEASON.stb SEASON.stp SEASON.sts"

# Ctrl+C at a question: the console control handler gives the console back and the run
# leaves nothing; the process ends with STATUS_CONTROL_C_EXIT, whose low byte Wine
# passes on (58).
cp "$DATA/SEASON.PRN" "$WORK/before.prn"
start_session -- "$WINE_RUN" "$BOXTALLY"
enter_season season 60 || finish
keys C-c
wait_for_exit || finish
expect_equal "exit status after Ctrl+C" "$(exit_status)" "58"
[[ "$(screen_text)" != *"Statistics Printing Program"* ]] && pass "no session screen after Ctrl+C" ||
    fail "the session screen is still shown after Ctrl+C"
cmp -s "$DATA/SEASON.PRN" "$WORK/before.prn" && pass "the earlier report is kept" ||
    fail "the earlier report changed"
expect_equal "files after Ctrl+C" "$(data_files)" "SEASON.PRN SEASON.stb SEASON.stp SEASON.sts"
finish
