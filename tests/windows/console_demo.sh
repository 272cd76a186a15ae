#!/usr/bin/env bash
# The console demo under Wine in a tmux pane, as a person would see it: Wine's console
# shows the screen buffer (glyphs, colours, cursor) and passes keys as key events; Esc
# ends the demo, Ctrl+C ends it through the control handler, and a pane smaller than
# 80x25 gets the message. Uses the helpers of the Linux end-to-end tests.
#
#   bash tests/windows/console_demo.sh CONSOLE_DEMO.exe
DEMO=${1:?usage: $0 CONSOLE_DEMO.exe}
source "$(dirname "$0")/../test_lib.bash"
source "$(dirname "$0")/../e2e/tmux_session.bash" "$DEMO" "$DEMO"
WINE_RUN=$ROOT/tools/wine-run.sh
DEMO=$BOXTALLY

# Wine's console shows the PC colours as the 16 ANSI colours: "FG/BG" as cell() gives them.
NORMAL=15/4   # bright white on blue
BOX=11/6      # yellow on cyan
# The background of each PC colour 0 to 15 as an ANSI colour number.
ANSI_OF_PC=(0 4 2 6 1 5 3 7 8 12 10 14 9 13 11 15)

start_session -- "$WINE_RUN" "$DEMO"
# The first run of a fresh build makes the Wine prefix first (about ten seconds).
wait_for "Windows console demo" 90 || finish
expect_row 2 "                   ╔════════════════════════════════════════╗"
expect_row 4 "                   ║          Windows console demo          ║"
expect_row 6 "                   ╚════════════════════════════════════════╝"
expect_row 8 "Colours:  0 1 2 3 4 5 6 7 8 9 A B C D E F"
expect_row 9 "Glyphs:   ☺☻♥♦♣♠ ░▒▓█ αßπΩ Çüé ↑↓→←"
expect_equal "cursor after the prompt" "$(cursor)" "16,13"
expect_equal "cursor shown" "$(cursor_shown)" "1"
expect_cell 1 1 "$NORMAL" "the screen's colours"
expect_cell 2 20 "$BOX" "the box's corner"
expect_cell 4 31 "$BOX" "the box's title"
for colour in $(seq 0 15); do
    expect_background 8 $((11 + 2 * colour)) "${ANSI_OF_PC[$colour]}" "colour $colour"
done
[ -e "$DATA/console_demo.tmp" ] && pass "scratch file made" || fail "no scratch file"

keys Up F1 é BTab F12 PPage Enter
# tmux sends Home and End as ESC [1~ and ESC [4~, which Wine's console does not read;
# xterm's ESC [H and ESC [F it does.
keys -l $'\e[H'
keys -l $'\e[F'
wait_for "Keys: -72 -59 130 -15 -134 -73 13 -71 -79" || finish
expect_row 13 "Last key: -79"
keys Escape
wait_for_exit || finish
expect_equal "exit status after Esc" "$(exit_status)" "0"
expect_equal "terminal modes after the run" "$(cat "$WORK/stty.after")" "$(cat "$WORK/stty.before")"
[[ "$(screen_text)" == *"Console demo ended"* ]] && pass "the last line is left on the terminal" ||
    fail "no last line after the end"
[[ "$(screen_text)" != *"Windows console demo"* ]] && pass "the demo's screen is gone" ||
    fail "the demo's screen is still shown"
[ ! -e "$DATA/console_demo.tmp" ] && pass "scratch file removed" || fail "scratch file left"

# Ctrl+C: the console control handler gives the console back and removes the scratch
# file; the process ends with STATUS_CONTROL_C_EXIT, whose low byte Wine passes on (58).
start_session -- "$WINE_RUN" "$DEMO"
wait_for "Windows console demo" 60 || finish
keys C-c
wait_for_exit || finish
expect_equal "exit status after Ctrl+C" "$(exit_status)" "58"
[[ "$(screen_text)" != *"Windows console demo"* ]] && pass "no demo screen after Ctrl+C" ||
    fail "the demo screen is still shown after Ctrl+C"
[ ! -e "$DATA/console_demo.tmp" ] && pass "scratch file removed on Ctrl+C" ||
    fail "scratch file left on Ctrl+C"

# A pane smaller than 80x25: the message, and Esc ends with status 1.
start_session 70 20 -- "$WINE_RUN" "$DEMO"
wait_for "of at least 80 columns and 25 rows." 60 || finish
expect_row 3 "This one is 70 columns by 20 rows."
keys Escape
wait_for_exit || finish
expect_equal "exit status after Esc on the small pane" "$(exit_status)" "1"
finish
