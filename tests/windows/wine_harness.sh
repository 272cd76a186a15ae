#!/usr/bin/env bash
# What the Wine harness (tools/wine-run.sh) passes through, checked with a probe
# program: exit statuses, binary standard input and output (CR LF and byte 26 as they
# are), the current folder on drive Z:, and files written seen on the Linux side.
#
#   bash tests/windows/wine_harness.sh WINE_PROBE.exe
source "$(dirname "$0")/../test_lib.bash"
probe=$(absolute_path "${1:?usage: $0 WINE_PROBE.exe}")
run=$ROOT/tools/wine-run.sh
make_work_folder

for status in 0 1 3 77 255; do
    "$run" "$probe" exit "$status" </dev/null
    expect_equal "exit status $status" "$?" "$status"
done

printf 'one\r\ntwo\nthree\032 four\r' >"$WORK/expected"
"$run" "$probe" bytes </dev/null >"$WORK/stdout" 2>"$WORK/stderr"
expect_equal "standard output is binary-clean" "$(cmp "$WORK/stdout" "$WORK/expected" && echo same)" same
expect_equal "standard error is binary-clean" "$(cmp "$WORK/stderr" "$WORK/expected" && echo same)" same

(cd "$WORK" && "$run" "$probe" copy copied.bin <"$WORK/expected")
expect_equal "standard input is binary-clean, and the file written is seen here" \
    "$(cmp "$WORK/copied.bin" "$WORK/expected" && echo same)" same

folder=$(cd "$WORK" && "$run" "$probe" folder </dev/null | tr -d '\r')
expect_equal "the current folder is on drive Z:" "$folder" "Z:${WORK//\//\\}"

finish
