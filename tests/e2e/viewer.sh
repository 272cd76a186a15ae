# The report viewer in a real terminal: the first page and the key bar, Page Down,
# the arrows, Esc, and the end of the session with the terminal restored.
source "$(dirname "$0")/../test_lib.bash"
source "$(dirname "$0")/tmux_session.bash"

make_season
start_session -- "$BOXTALLY"
enter_season season || finish
keys "n"
answer_sections full full || finish
wait_for "Do you want to view this file now?" 60 || finish
keys Enter

# The report's lines as the viewer shows them: CR LF ends dropped, cut to 80.
report_line() { sed -n "$1p" "$DATA/SEASON.PRN" | tr -d '\r' | cut -c1-80 | sed 's/ *$//'; }
key_bar="Page Down = Next     Page Up = Back     ↓ ↑     Esc = Exit"

wait_for_row 25 "$key_bar" || finish
expect_cell 25 1 "16/248" "key bar"
expect_background 25 80 248 "key bar to column 80"
expect_cell 2 1 "248/16" "report text in light grey on black"
expect_equal "cursor hidden" "$(cursor_shown)" "0"
same=1
for n in $(seq 1 24); do
    [ "$(row "$n")" = "$(report_line "$n")" ] || { same=0; fail "page 1 row $n is '$(row "$n")', expected '$(report_line "$n")'"; }
done
[ "$same" = 1 ] && pass "the first page shows report lines 1 to 24"

keys PageDown
wait_for_row 1 "$(report_line 25)" || finish
same=1
for n in $(seq 1 24); do
    [ "$(row "$n")" = "$(report_line $((n + 24)))" ] || { same=0; fail "page 2 row $n differs"; }
done
[ "$same" = 1 ] && pass "Page Down shows report lines 25 to 48"
expect_row 25 "$key_bar"

keys Down
wait_for_row 1 "$(report_line 26)" && pass "Down moves one line"
keys Up Up
wait_for_row 1 "$(report_line 24)" && pass "Up moves back one line each"
keys PageUp
wait_for_row 1 "$(report_line 1)" && pass "Page Up from line 24 goes to the first page"

keys Escape
wait_for_exit || finish
expect_equal "exit status" "$(exit_status)" "0"
expect_terminal_restored
[[ "$(screen_text)" == *"BOXTALLY session completed."*"PANE DONE"* ]] && pass "the last line stays on the terminal" ||
    fail "no 'BOXTALLY session completed.' after the end"
finish
