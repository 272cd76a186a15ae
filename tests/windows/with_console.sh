#!/usr/bin/env bash
# Runs a Windows test program under Wine with a console of its own: Wine gives a program
# a console when it starts on a terminal, so the program starts on a pseudo-terminal
# of 80x25 (script), while its output goes to a file that is shown afterwards.
#
#   bash tests/windows/with_console.sh PROGRAM.exe [ARGUMENTS...]
set -u
root=$(cd "$(dirname "$0")/../.." && pwd)
if ! command -v script >/dev/null 2>&1; then
    echo "SKIP: script (util-linux) is not installed"
    exit 77
fi
work=$(mktemp -d "${TMPDIR:-/tmp}/boxtally-console.XXXXXX")
trap 'rm -rf "$work"' EXIT
command=$(printf '%q ' "$root/tools/wine-run.sh" "$@")
export BOXTALLY_REQUIRE_CONSOLE=1
inside="stty rows 25 cols 80; $command >$work/output 2>&1; echo \$? >$work/status"
TERM=xterm script -q -e -c "$inside" /dev/null </dev/null >/dev/null
cat "$work/output"
status=$(cat "$work/status" 2>/dev/null || echo 1)
exit "$status"
