#!/usr/bin/env bash
# What the Wine harness (tools/wine-run.sh) passes through, checked with a probe
# program: exit statuses, binary standard input and output (CR LF and byte 26 as they
# are), the current folder on drive Z:, and files written seen on the Linux side.
#
#   bash tests/windows/wine_harness.sh WINE_PROBE.exe
set -u
probe=${1:?usage: $0 WINE_PROBE.exe}
case $probe in /*) ;; *) probe=$PWD/$probe ;; esac
root=$(cd "$(dirname "$0")/../.." && pwd)
run=$root/tools/wine-run.sh
work=$(mktemp -d "${TMPDIR:-/tmp}/boxtally-wine.XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0
check() {
    if [ "$2" = "$3" ]; then
        echo "ok: $1"
    else
        echo "FAIL: $1: got '$2', expected '$3'"
        failures=$((failures + 1))
    fi
}

for status in 0 1 3 77 255; do
    "$run" "$probe" exit "$status" </dev/null
    check "exit status $status" "$?" "$status"
done

printf 'one\r\ntwo\nthree\032 four\r' >"$work/expected"
"$run" "$probe" bytes </dev/null >"$work/stdout" 2>"$work/stderr"
check "standard output is binary-clean" "$(cmp "$work/stdout" "$work/expected" && echo same)" same
check "standard error is binary-clean" "$(cmp "$work/stderr" "$work/expected" && echo same)" same

(cd "$work" && "$run" "$probe" copy copied.bin <"$work/expected")
check "standard input is binary-clean, and the file written is seen here" \
    "$(cmp "$work/copied.bin" "$work/expected" && echo same)" same

folder=$(cd "$work" && "$run" "$probe" folder </dev/null | tr -d '\r')
check "the current folder is on drive Z:" "$folder" "Z:${work//\//\\}"

[ "$failures" -eq 0 ] && echo "all checks passed" || exit 1
