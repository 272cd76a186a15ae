# The monochrome display: chosen by NO_COLOR or by "/C:M" on the command line; the
# colour scheme comes back with "/C:C" even under NO_COLOR.
source "$(dirname "$0")/../test_lib.bash"
source "$(dirname "$0")/tmux_session.bash"

make_season

# NO_COLOR: no colour at all reaches the terminal; the field and the shadow show in
# reverse video, the rest in the terminal's own colours.
start_session -- env NO_COLOR=1 "$BOXTALLY"
wait_for "Statistics Printing Program" || finish
expect_row 2 "              ╔═════════════════╡** BOXTALLY **╞════════════════╗"
expect_cell 1 1 "d/d" "release line"
expect_cell 2 15 "d/d" "box corner"
expect_cell 9 17 "d/d/r" "bottom shadow"
expect_cell 3 66 "d/d/r" "right shadow"
expect_cell 12 56 "d/d/r" "field"
expect_cell 12 1 "d/d" "the prompt"
keys Enter
wait_for_exit || finish
expect_equal "exit status" "$(exit_status)" "0"

# "/c:m" in small letters on a colour terminal: the monochrome scheme in light grey on
# black, the shadow and the field in black on light grey.
start_session -- "$BOXTALLY" /c:m
wait_for "Statistics Printing Program" || finish
expect_cell 1 1 "248/16" "release line"
expect_cell 2 15 "248/16" "box corner"
expect_background 9 17 248 "bottom shadow"
expect_background 12 56 248 "field"
expect_background 12 76 16 "after the field"
keys Enter
wait_for_exit || finish

# "/C:C" under NO_COLOR: the colour scheme, drawn without colours: bold white on
# blue, the field in reverse video.
start_session -- env NO_COLOR=1 "$BOXTALLY" /C:C
wait_for "Statistics Printing Program" || finish
expect_cell 1 1 "d/d/b" "release line"
expect_cell 12 56 "d/d/r" "field"
keys Enter
wait_for_exit || finish
expect_terminal_restored
finish
