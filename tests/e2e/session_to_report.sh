# A whole session in a real terminal: a name that is not found and the return to the
# title screen after the pause, the printer question, the section questions, the sort
# on the screen, the end notice, and the report equal to the batch command line's.
source "$(dirname "$0")/../test_lib.bash"
source "$(dirname "$0")/tmux_session.bash"

make_season
start_session -- "$BOXTALLY"
wait_for "Statistics Printing Program" || finish

keys "nope" Enter
wait_for "Statistics file NOPE.sts not found." || finish
started=$(date +%s%N)
expect_row 12 "(Don't type a file extension - No input will abort):   NOPE"
expect_row 13 "Statistics file NOPE.sts not found."
expect_row 14 "Please check to make sure the .sts file you want exists."
wait_for_row 13 "" 10 || finish
elapsed=$((($(date +%s%N) - started) / 1000000))
if [ "$elapsed" -ge 1000 ] && [ "$elapsed" -le 6000 ]; then
    pass "the title screen came back after the pause (${elapsed} ms)"
else
    fail "the title screen came back after ${elapsed} ms, not about 2 s"
fi
expect_row 1 "Rel 022393"
expect_row 12 "(Don't type a file extension - No input will abort):"
expect_equal "cursor back on the field" "$(cursor)" "12,56"

enter_season season || finish
expect_row 13 ""
expect_row 14 "Do you want to output the report directly to your printer?"
expect_row 15 "  If NOT, output will go to a .PRN file which you"
expect_row 16 "  may view or print later. [Y,n]  Y"
expect_equal "cursor on the answer" "$(cursor)" "16,35"
expect_cell 16 35 "$HIGHLIGHT_COLOURS" "answer cell"

keys "n"
wait_for "Individual Batting Stats?" || finish
expect_row 16 "  may view or print later. [Y,n]  N"
expect_row 18 "Do you want to output the Individual Batting Stats? [Y/n] Y"
expect_equal "cursor on the batting answer" "$(cursor)" "18,59"
keys "n"
wait_for "Batting Leaders' Tables?" || finish
expect_row 18 "Do you want to output the Individual Batting Stats? [Y/n] N"
expect_row 19 "Do you want to output just the Batting Leaders' Tables? [Y/n] Y"
keys Enter
wait_for "Pitching Individual Stats?" || finish
expect_row 19 "Do you want to output just the Batting Leaders' Tables? [Y/n] Y"
expect_row 20 "Do you want to output the Pitching Individual Stats? [Y/n] Y"
keys "y"

wait_for "Do you want to view this file now?" 60 || finish
expect_row 1 ""
expect_row 2 ""
expect_row 3 "-------------> SEASON.PRN has been created. <-------------"
expect_row 4 ""
expect_row 5 "You may view this file, edit it later with a word"
expect_row 6 "processor or text editor, and/or print it out later."
expect_row 7 "(One way to print text files: type ______.prn > lpt1 )"
expect_row 8 ""
expect_row 9 "Do you want to view this file now? [Y,n] Y"
expect_equal "cursor on the view answer" "$(cursor)" "9,42"
keys "n"
wait_for_exit || finish
expect_equal "exit status" "$(exit_status)" "0"
expect_terminal_restored
[[ "$(screen_text)" == *"BOXTALLY session completed."*"PANE DONE"* ]] && pass "the last line stays on the terminal" ||
    fail "no 'BOXTALLY session completed.' after the end"

if cmp -s "$DATA/SEASON.PRN" <(batch_report leaders full); then
    pass "the report equals the batch report (leaders, full)"
else
    fail "the report differs from the batch report"
fi
expect_equal "files in the folder" "$(data_files)" "SEASON.PRN SEASON.stb SEASON.stp SEASON.sts"
finish
