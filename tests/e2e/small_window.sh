# A window smaller than 80x25 gets a message; the session goes on once the window is
# large enough, or ends cleanly on Esc.
source "$(dirname "$0")/../test_lib.bash"
source "$(dirname "$0")/tmux_session.bash"

make_season

start_session 70 20 -- "$BOXTALLY"
wait_for "of at least 80 columns and 25 rows." || finish
wait_for "This one is 70 columns by 20 rows." || finish
pass "the message names the size needed and the size there is"
tmux -S "$SOCKET" resize-window -t main -x 80 -y 25
wait_for "Statistics Printing Program" || finish
expect_row 1 "Rel 022393"
expect_row 2 "              ╔═════════════════╡** BOXTALLY **╞════════════════╗"
expect_equal "cursor on the field" "$(cursor)" "12,56"
keys Enter
wait_for_exit || finish
expect_equal "exit status after Aborting" "$(exit_status)" "0"
expect_terminal_restored

# Shrinking the window during the session shows the message until it is large again.
start_session -- "$BOXTALLY"
wait_for "Statistics Printing Program" || finish
keys "sea"
wait_for "abort):   SEA" || finish
tmux -S "$SOCKET" resize-window -t main -x 60 -y 25
wait_for "This one is 60 columns by 25 rows." || finish
tmux -S "$SOCKET" resize-window -t main -x 80 -y 25
wait_for "abort):   SEA" || finish
keys "son" Enter
wait_for "may view or print later." || finish
expect_row 12 "(Don't type a file extension - No input will abort):   SEASON"
keys C-c
wait_for_exit || finish
expect_terminal_restored

# Esc on the message ends the program.
start_session 60 15 -- "$BOXTALLY"
wait_for "or press Esc to end the session." || finish
keys Escape
wait_for_exit || finish
expect_equal "exit status after Esc" "$(exit_status)" "1"
expect_terminal_restored
[[ "$(screen_text)" == *"boxtally: the terminal window is smaller than 80 columns by"* ]] && pass "a message on leaving" ||
    fail "no message on leaving"
finish
