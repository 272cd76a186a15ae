#!/usr/bin/env bash
# Ctrl+C in the middle of a batch run under Wine, while the sort has runs in its work
# folder and the report is being made: the console control handler, on a thread of its
# own, removes the run's files while the main thread goes on; the process ends with
# STATUS_CONTROL_C_EXIT, the earlier report is kept, and neither the season's folder
# nor the temporary folder keeps anything of the run.
#
#   bash tests/windows/interrupt.sh BOXTALLY.exe BOXTALLY-SAMPLE.exe LINUX_SAMPLE
LINUX_SAMPLE=${3:?usage: $0 BOXTALLY.exe BOXTALLY-SAMPLE.exe LINUX_SAMPLE}
source "$(dirname "$0")/../test_lib.bash"
source "$(dirname "$0")/../e2e/tmux_session.bash" "$1" "$2"
WINE_RUN=$ROOT/tools/wine-run.sh

# A season of a million and a half different players a file: with a memory figure of
# 4 MB the sort keeps runs in its work folder for seconds.
(cd "$DATA" && "$LINUX_SAMPLE" BASE --seed 3 --batting-records 1500000 \
    --pitching-records 1500000 >/dev/null && python3 "$ROOT/bench/unique_players.py" BASE U &&
    rm BASE.st?) || { echo "FAIL: the season could not be made"; exit 1; }
printf 'the earlier report\r\n' >"$DATA/U.PRN"
mkdir "$WORK/temp"
temp_dir="Z:${WORK//\//\\}\\temp"

run_and_interrupt() {  # the line to wait for
    start_session -- "$WINE_RUN" "$BOXTALLY" --batch U --sort-memory 4000000 --temp-dir "$temp_dir" \
        --progress
    wait_for "$1" 90 || finish
    keys C-c
    wait_for_exit 30 || finish
    expect_equal "exit status after Ctrl+C at '$1'" "$(exit_status)" "58"
    expect_equal "the earlier report" "$(cat "$DATA/U.PRN")" $'the earlier report\r'
    expect_equal "files in the season's folder" "$(data_files)" "U.PRN U.stb U.stp U.sts"
    expect_equal "what the temporary folder keeps" "$(cd "$WORK/temp" && find . -mindepth 1)" ""
}
# Runs in the work folder: the batting sort, its third pass.
run_and_interrupt "Loading pass number: 3"
# The report being made: the batting lines are written, the pitching sort follows.
run_and_interrupt "Summarizing each batter"
finish
