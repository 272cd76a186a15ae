# Without a terminal on standard input or output the session does not start: a clear
# message that points to --batch, exit status 2.
source "$(dirname "$0")/../test_lib.bash"
BOXTALLY=$(absolute_path "${1:?usage: $0 BOXTALLY_BINARY SAMPLE_BINARY}")
make_work_folder
mkdir "$WORK/run"
cd "$WORK/run" || exit 1

check() {
    local what=$1 status=$2 message=$3
    if [ "$status" = 2 ] && grep -q -- "--batch" <<<"$message" && grep -q "terminal" <<<"$message"; then
        pass "$what: exit status 2, message: $message"
    else
        fail "$what: exit status $status, message: $message"
    fi
}

message=$("$BOXTALLY" </dev/null 2>&1 >/dev/null)
check "standard input from /dev/null" $? "$message"
message=$(echo season | "$BOXTALLY" 2>&1 >/dev/null)
check "standard input from a pipe" $? "$message"
"$BOXTALLY" /C:M 2>&1 | cat >"$WORK/pipe.out"
status=${PIPESTATUS[0]}
check "standard output to a pipe" "$status" "$(cat "$WORK/pipe.out")"
expect_equal "files written" "$(ls)" ""
finish
