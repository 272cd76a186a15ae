# The session's printer path against a real CUPS server, in a real terminal: the
# season's name, "Y" to the printer question, any key at "Make sure your printer is
# ready", the section questions; one job reaches the queue (a raw queue of a private
# cupsd, see cups_server.bash) and equals the batch report for the same choices; the
# spooler's chatter never reaches the screen. Then the same with the queue rejecting
# jobs: the terminal is given back and one line names the printer fault, exit 1.
#
# Run as: bash printer_cups_interactive.sh BOXTALLY_BINARY SAMPLE_BINARY
# Exit 77 (skipped) without tmux, or when CUPS cannot be installed or cupsd cannot
# start here, with the reason.
source "$(dirname "$0")/../test_lib.bash"
source "$(dirname "$0")/tmux_session.bash"
source "$(dirname "$0")/cups_server.bash"
unset PRINTER LPDEST BOXTALLY_PRINTER

cups_require
trap 'exit 1' INT TERM HUP PIPE
cups_start
QUEUE=boxtally
cups_add_queue "$QUEUE" || finish
OUT=$CUPS_PRINTED/$QUEUE.out

make_season

# answer_questions: from the title screen to the end of the run, printer chosen;
# batting: individual lines; pitching: leader tables only.
answer_questions() {
    enter_season season || finish
    expect_row 16 "  may view or print later. [Y,n]  Y"
    keys "y"
    wait_for "Make sure your printer is ready" || finish
    expect_row 17 "Make sure your printer is ready...then hit any key to continue."
    keys Space
    wait_for "Individual Batting Stats?" || finish
    keys "y"
    wait_for "Pitching Individual Stats?" || finish
    keys "n"
    wait_for "Pitching Leaders' Tables?" || finish
    # The standings are made, yet no job is open on the print server while the
    # keeper answers: the report goes to the spooler whole, at the end.
    expect_equal "jobs on the print server while a question waits" "$(cups_all_jobs "$QUEUE")" "$1"
    keys "y"
    wait_for_exit 60 || finish
}

start_session -- env "BOXTALLY_PRINTER=lp -d $QUEUE" "CUPS_SERVER=$CUPS_SOCKET" "$BOXTALLY"
answer_questions 0
expect_equal "exit status" "$(exit_status)" "0"
expect_terminal_restored
[[ "$(screen_text)" == *"BOXTALLY session completed."*"PANE DONE"* ]] && pass "the last line stays on the terminal" ||
    fail "no 'BOXTALLY session completed.' after the end"
[[ "$(screen_text)" != *"request id"* ]] && pass "lp's 'request id is ...' stays off the screen" ||
    fail "lp's chatter reached the screen"
cups_wait_completed "$QUEUE" 1
expect_equal "jobs completed" "$(cups_completed_jobs "$QUEUE")" "1"
if cmp -s "$OUT" <(batch_report full leaders); then
    pass "the printed job equals the batch report (full, leaders), byte for byte"
else
    fail "the printed job ($(wc -c <"$OUT") bytes) differs from the batch report ($(batch_report full leaders | wc -c) bytes)"
fi
expect_equal "files in boxtally's folder (no SEASON.PRN)" "$(data_files)" "SEASON.stb SEASON.stp SEASON.sts"

# The queue rejects jobs: the run stops with the printer fault, nothing is printed, and
# the finished report is kept in SEASON.PRN.
: >"$OUT"
cupsreject -r "closed for the test" "$QUEUE"
start_session -- env "BOXTALLY_PRINTER=lp -d $QUEUE" "CUPS_SERVER=$CUPS_SOCKET" "$BOXTALLY"
answer_questions 1
expect_equal "exit status (queue rejecting jobs)" "$(exit_status)" "1"
expect_terminal_restored
# The line may wrap at the 80th column: the rows are joined.
if [[ "$(screen_text | tr -d '\n')" == *'boxtally: Printer fault: printer (lp) failed (exit status 1): lp: Destination "boxtally" is not accepting jobs.; the report was kept in SEASON.PRN'*"PANE DONE"* ]]; then
    pass "the printer fault is named after the session"
else
    fail "no 'boxtally: Printer fault: ... not accepting jobs' line after the session"
fi
expect_equal "jobs in the queue after the rejected run" "$(cups_all_jobs "$QUEUE")" "1"
expect_equal "bytes printed after the rejected run" "$(wc -c <"$OUT")" "0"
expect_equal "files in boxtally's folder" "$(data_files)" "SEASON.PRN SEASON.stb SEASON.stp SEASON.sts"
if cmp -s "$DATA/SEASON.PRN" <(batch_report full leaders); then
    pass "the report kept in SEASON.PRN equals the batch report (full, leaders)"
else
    fail "the report kept in SEASON.PRN differs from the batch report"
fi
finish
