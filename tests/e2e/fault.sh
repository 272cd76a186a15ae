# A file fault stops the session: the terminal is given back, one line on standard
# error names the fault and the file, exit status 1, no temporary file left and no
# half-made report in the report's place.
source "$(dirname "$0")/../test_lib.bash"
source "$(dirname "$0")/tmux_session.bash"

make_season
rm "$DATA/SEASON.stb"
start_session -- "$BOXTALLY"
enter_season season || finish
keys "n"
answer_sections full full || finish
wait_for_exit || finish
expect_equal "exit status" "$(exit_status)" "1"
expect_terminal_restored
[[ "$(screen_text)" == *"boxtally: "*"SEASON.stb"*"PANE DONE"* ]] && pass "the fault is named with its file" ||
    fail "no fault message naming SEASON.stb"
expect_equal "files in the folder" "$(data_files)" "SEASON.stp SEASON.sts"
finish
