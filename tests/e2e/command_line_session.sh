# The session from the command line: a NAME given there fills the field (over the
# command file, which is still read and deleted), "--" lets a name begin with "-", and a
# terminal that cannot place the cursor is refused with a pointer to --batch.
source "$(dirname "$0")/../test_lib.bash"
source "$(dirname "$0")/tmux_session.bash"

make_season
printf 'OTHER\r\n' >"$DATA/BOXTALLY.CMD"
start_session -- "$BOXTALLY" /c:m season
wait_for "Statistics Printing Program" || finish
# As the command file's line, the name is shown as given: only typed letters become capitals.
wait_for "abort):   season" || finish
expect_row 12 "(Don't type a file extension - No input will abort):   season"
[ ! -e "$DATA/BOXTALLY.CMD" ] && pass "the command file was read and deleted" || fail "BOXTALLY.CMD is still there"
keys Enter
wait_for "may view or print later." || finish
keys "n"
answer_sections full full || finish
wait_for "view this file now?" 60 || finish
keys "n"
wait_for_exit || finish
expect_equal "exit status" "$(exit_status)" "0"
expect_terminal_restored
expect_equal "files in the folder (the report spelled as the name)" "$(data_files)" \
    "SEASON.stb SEASON.stp SEASON.sts season.PRN"

start_session -- "$BOXTALLY" -- -dashed
wait_for "abort):   -dashed" || finish
pass "a name after -- fills the field"
# Blanks typed over the name empty the field: the session ends with "Aborting".
keys "       " Enter
wait_for_exit || finish
expect_equal "exit status after Aborting" "$(exit_status)" "0"

for term in dumb unknown-terminal-type; do
    start_session -- env TERM=$term "$BOXTALLY"
    wait_for_exit || finish
    expect_equal "exit status with TERM=$term" "$(exit_status)" "2"
    if [[ "$(screen_text | tr -d '\n')" == *"boxtally: the terminal"*"use --batch"*"PANE DONE"* ]]; then
        pass "TERM=$term: one line that points to --batch"
    else
        fail "TERM=$term: no message pointing to --batch"
    fi
    expect_terminal_restored
done
finish
