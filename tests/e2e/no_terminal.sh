# Without a terminal on standard input or output the session does not start: a clear
# message that points to --batch, exit status 2.
BOXTALLY=${1:?usage: $0 BOXTALLY_BINARY SAMPLE_BINARY}
case $BOXTALLY in /*) ;; *) BOXTALLY=$PWD/$BOXTALLY ;; esac
failures=0
work=$(mktemp -d "${TMPDIR:-/tmp}/boxtally-e2e.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1

check() {
    local what=$1 status=$2 message=$3
    if [ "$status" = 2 ] && grep -q -- "--batch" <<<"$message" && grep -q "terminal" <<<"$message"; then
        echo "ok: $what: exit status 2, message: $message"
    else
        echo "FAIL: $what: exit status $status, message: $message"
        failures=$((failures + 1))
    fi
}

message=$("$BOXTALLY" </dev/null 2>&1 >/dev/null)
check "standard input from /dev/null" $? "$message"
message=$(echo season | "$BOXTALLY" 2>&1 >/dev/null)
check "standard input from a pipe" $? "$message"
"$BOXTALLY" /C:M 2>&1 | cat >"$work.out"
status=${PIPESTATUS[0]}
check "standard output to a pipe" "$status" "$(cat "$work.out")"
rm -f "$work.out"
[ -z "$(ls)" ] && echo "ok: no file written" || { echo "FAIL: files written: $(ls)"; failures=$((failures + 1)); }
[ "$failures" -eq 0 ] || exit 1
echo "all checks passed"
