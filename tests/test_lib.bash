# The shell tests' common ground, sourced first by every script of tests/e2e/ and
# tests/windows/ (this file is not a test itself): the checks and their count, the end
# of a test, a work folder removed on every way out, what runs at the end, and skipping
# a test whose tools are missing.
#
#   source "$(dirname "$0")/../test_lib.bash"
#
# A check prints "ok: WHAT" or "FAIL: WHAT ..." and counts the failures; finish ends the
# script with "all checks passed" (exit 0) or the count (exit 1). Exit status 77 tells
# CTest the test was skipped. tests/e2e/tmux_session.bash (a session in a terminal) and
# tests/e2e/cups_server.bash (a private print server) build on it.

set -u

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd) # the source tree
FAILURES=0

pass() { echo "ok: $*"; }

fail() {
    echo "FAIL: $*"
    FAILURES=$((FAILURES + 1))
}

# expect_equal WHAT ACTUAL EXPECTED
expect_equal() {
    if [ "$2" = "$3" ]; then pass "$1: $3"; else fail "$1 is '$2', expected '$3'"; fi
}

# expect_same_files WHAT FILE EXPECTED_FILE: the same bytes.
expect_same_files() {
    if cmp -s "$2" "$3"; then pass "$1"; else fail "$1: $2 and $3 differ"; fi
}

# skip REASON: ends the test as skipped.
skip() {
    echo "skipped: $*"
    exit 77
}

# require_commands COMMAND...: skips the test unless every command is installed.
require_commands() {
    local command
    for command in "$@"; do
        command -v "$command" >/dev/null 2>&1 || skip "$command is not installed"
    done
}

# absolute_path PATH: PATH from the root, for a script that changes folders.
absolute_path() {
    case $1 in
        /*) echo "$1" ;;
        *) echo "$PWD/$1" ;;
    esac
}

# at_exit COMMAND: run when the script ends, however it ends; the last registered runs
# first. at_failure COMMAND: run by finish when a check failed, to show why.
EXIT_COMMANDS=()
FAILURE_COMMANDS=()
at_exit() { EXIT_COMMANDS=("$1" "${EXIT_COMMANDS[@]}"); }
at_failure() { FAILURE_COMMANDS+=("$1"); }
run_exit_commands() {
    local command
    for command in "${EXIT_COMMANDS[@]}"; do eval "$command"; done
}
trap run_exit_commands EXIT

# make_work_folder: WORK, a new private folder under TMPDIR, removed at the end.
make_work_folder() {
    WORK=$(mktemp -d "${TMPDIR:-/tmp}/boxtally-test.XXXXXX") || {
        echo "FAIL: no temporary folder"
        exit 1
    }
    at_exit 'rm -rf "$WORK"'
}

finish() {
    local command
    if [ "$FAILURES" -ne 0 ]; then
        echo "$FAILURES check(s) failed"
        for command in "${FAILURE_COMMANDS[@]}"; do eval "$command"; done
        exit 1
    fi
    echo "all checks passed"
    exit 0
}
