# A terminal whose locale is not UTF-8: the box is drawn with the terminal's own
# line-drawing set, the viewer's arrows too, everything else in plain ASCII; the
# session goes through to the report and the viewer as on any terminal.
source "$(dirname "$0")/../test_lib.bash"
source "$(dirname "$0")/tmux_session.bash"

make_season
PANE_LOCALE=C start_session -- "$BOXTALLY"
wait_for "Statistics Printing Program" || finish

# In the set's letters: l k m j the corners, q and x the lines, u and t the tees
# around the title.
expect_row 2 "              lqqqqqqqqqqqqqqqqqu** BOXTALLY **tqqqqqqqqqqqqqqqqk"
expect_row 3 "              x                                                 x"
expect_row 4 "              x            Valtoria Simulator                   x"
expect_row 8 "              mqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqj"
expect_equal "row 2 as drawn" "$(charset_row 2)" \
    "              <SO>lqqqqqqqqqqqqqqqqqu<SI>** BOXTALLY **<SO>tqqqqqqqqqqqqqqqqk<SI>"
expect_equal "row 4 as drawn" "$(charset_row 4)" \
    "              <SO>x<SI>            Valtoria Simulator                   <SO>x<SI>"
expect_equal "row 8 as drawn" "$(charset_row 8)" \
    "              <SO>mqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqj<SI>"
expect_cell 2 15 "$BOX_COLOURS" "top left corner"
expect_row 11 "Enter the file specification for your Statistics File."
expect_equal "cursor on the field" "$(cursor)" "12,56"

enter_season season || finish
keys "n"
answer_sections full full || finish
wait_for "Do you want to view this file now?" 60 || finish
expect_row 3 "-------------> SEASON.PRN has been created. <-------------"
keys Enter

key_bar="Page Down = Next     Page Up = Back     . -     Esc = Exit"
wait_for_row 25 "$key_bar" || finish
expect_equal "key bar as drawn" "$(charset_row 25)" \
    "Page Down = Next     Page Up = Back     <SO>.<SI> <SO>-<SI>     Esc = Exit"
expect_row 2 "$(sed -n 2p "$DATA/SEASON.PRN" | tr -d '\r' | cut -c1-80 | sed 's/ *$//')"
keys Escape
wait_for_exit || finish
expect_equal "exit status" "$(exit_status)" "0"
expect_terminal_restored
[[ "$(screen_text)" == *"BOXTALLY session completed."*"PANE DONE"* ]] &&
    pass "the last line stays on the terminal" || fail "no 'BOXTALLY session completed.' after the end"

if cmp -s "$DATA/SEASON.PRN" <(batch_report full full); then
    pass "the report equals the batch report (full, full)"
else
    fail "the report differs from the batch report"
fi
finish
