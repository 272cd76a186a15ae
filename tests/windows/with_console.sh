#!/usr/bin/env bash
# Runs a Windows test program under Wine with a console of its own: Wine gives a program
# a console when it starts on a terminal, so the program starts on a pseudo-terminal
# of 80x25 (script), while its output goes to a file that is shown afterwards.
#
#   bash tests/windows/with_console.sh PROGRAM.exe [ARGUMENTS...]
source "$(dirname "$0")/../test_lib.bash"
require_commands script # util-linux
make_work_folder
command=$(printf '%q ' "$ROOT/tools/wine-run.sh" "$@")
export BOXTALLY_REQUIRE_CONSOLE=1
inside="stty rows 25 cols 80; $command >$WORK/output 2>&1; echo \$? >$WORK/status"
TERM=xterm script -q -e -c "$inside" /dev/null </dev/null >/dev/null
cat "$WORK/output"
status=$(cat "$WORK/status" 2>/dev/null || echo 1)
exit "$status"
