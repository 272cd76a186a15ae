# The title screen in a real terminal: its rows and columns, the box and its shadow
# in their colours, the field, a typed name, and "Aborting" with the terminal restored.
source "$(dirname "$0")/../test_lib.bash"
source "$(dirname "$0")/tmux_session.bash"

make_season
start_session -- "$BOXTALLY"
wait_for "Statistics Printing Program" || finish

expect_row 1 "Rel 022393"
expect_row 2 "              ╔═════════════════╡** BOXTALLY **╞════════════════╗"
expect_row 3 "              ║                                                 ║"
expect_row 4 "              ║            Valtoria Simulator                   ║"
expect_row 6 "              ║            Statistics Printing Program          ║"
expect_row 8 "              ╚═════════════════════════════════════════════════╝"
expect_row 9 ""
expect_row 10 ""
expect_row 11 "Enter the file specification for your Statistics File."
expect_row 12 "(Don't type a file extension - No input will abort):"
expect_equal "cursor on the field" "$(cursor)" "12,56"
expect_equal "cursor shown" "$(cursor_shown)" "1"

expect_cell 1 1 "$NORMAL_COLOURS" "release line"
expect_cell 2 15 "$BOX_COLOURS" "top left corner"
expect_cell 2 34 "$BOX_COLOURS" "title"
expect_cell 8 65 "$BOX_COLOURS" "bottom right corner"
expect_background 5 40 37 "box interior"
expect_cell 4 28 "$BOX_COLOURS" "Valtoria Simulator"
for r in 3 5 8; do
    expect_background "$r" 66 "$SHADOW_BG" "right shadow"
    expect_background "$r" 67 "$SHADOW_BG" "right shadow"
    expect_background "$r" 68 19 "beside the shadow"
done
expect_background 2 66 19 "no shadow on the top row"
expect_background 9 16 19 "left of the bottom shadow"
expect_background 9 17 "$SHADOW_BG" "bottom shadow"
expect_background 9 67 "$SHADOW_BG" "bottom shadow"
expect_background 9 68 19 "right of the bottom shadow"
expect_cell 11 1 "$NORMAL_COLOURS" "the prompt"
expect_background 12 55 19 "before the field"
expect_background 12 56 248 "field"
expect_background 12 75 248 "field"
expect_background 12 76 19 "after the field"

keys "season"
wait_for "abort):   SEASON" || finish
expect_row 12 "(Don't type a file extension - No input will abort):   SEASON"
expect_equal "cursor after the typed name" "$(cursor)" "12,62"
# The first Backspace blanks the empty cell under the cursor: seven empty the field.
keys BSpace BSpace BSpace BSpace BSpace BSpace BSpace
wait_for_row 12 "(Don't type a file extension - No input will abort):" || finish
keys Enter
wait_for_exit || finish
expect_equal "exit status" "$(exit_status)" "0"
expect_terminal_restored
[[ "$(screen_text)" == *"Aborting"*"PANE DONE"* ]] && pass "Aborting is left on the terminal" || fail "no Aborting after the end"
[ ! -e "$DATA/SEASON.PRN" ] && pass "no report written" || fail "a report was written"
finish
