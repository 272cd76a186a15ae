#!/usr/bin/env bash
# The default printer under Wine, against a private CUPS server (the helpers of
# tests/e2e/cups_server.bash): Wine's print spooler finds the server's raw queue as the
# default printer, and a raw job must reach it byte for byte as one job; a queue that
# refuses jobs is a fault (exit 1, named) and prints nothing.
#
# Then boxtally.exe --printer itself: the report as one raw job, and a refused job kept
# in NAME.PRN.
#
#   bash tests/windows/printer_spooler.sh PRINT_PROBE.exe BOXTALLY.exe
# Exit 77 (skipped) when CUPS cannot be installed or cupsd cannot start here.
source "$(dirname "$0")/../test_lib.bash"
source "$ROOT/tests/e2e/cups_server.bash"
probe=$(absolute_path "${1:?usage: $0 PRINT_PROBE.exe BOXTALLY.exe}")
boxtally=$(absolute_path "${2:?usage: $0 PRINT_PROBE.exe BOXTALLY.exe}")
run=$ROOT/tools/wine-run.sh
# Printers Wine found through CUPS stay in its prefix, and with their server gone every
# later program start waits some ten seconds for it: these checks keep a prefix apart.
export BOXTALLY_WINEPREFIX=${BOXTALLY_WINEPREFIX:-$ROOT/build-windows/wine-prefix}-printers
unset PRINTER LPDEST

cups_require
make_work_folder
cups_start
cups_add_queue boxraw || exit 1
lpadmin -d boxraw || fail "boxraw could not be made the default printer"

# Line ends, a form feed, byte 26 and code page 437 line drawing, and more than one
# write to the spooler (64 KiB each).
{
    printf 'LEAGUE LEADERS\r\n\r\n\311\315\273  .312\r\n\014\032 after 26\n'
    head -c 200000 /dev/zero | tr '\0' 'x'
    printf '\r\n\377'
} >"$WORK/report"

"$run" "$probe" "$WORK/report" </dev/null 2>"$WORK/err"
expect_equal "exit status of a raw job" "$?" "0"
cups_wait_completed boxraw 1
expect_equal "jobs printed" "$(cups_all_jobs boxraw)" "1"
cmp -s "$CUPS_PRINTED/boxraw.out" "$WORK/report" && pass "the job holds the report byte for byte" ||
    fail "the job differs from the report ($(wc -c <"$CUPS_PRINTED/boxraw.out") bytes printed)"

# boxtally.exe --printer: the report, as --output - writes it, in one job.
export SOURCE_DATE_EPOCH=1000000000
mkdir "$WORK/season"
cp "$ROOT"/samples/season1992/AL_NL92.st? "$WORK/season/"
(cd "$WORK/season" && "$run" "$boxtally" --batch AL_NL92 --output - </dev/null >"$WORK/expected.prn")
: >"$CUPS_PRINTED/boxraw.out"
(cd "$WORK/season" && "$run" "$boxtally" --batch AL_NL92 --printer --quiet </dev/null 2>"$WORK/err")
expect_equal "exit status of boxtally.exe --printer" "$?" "0"
cups_wait_completed boxraw 2
expect_equal "jobs printed" "$(cups_all_jobs boxraw)" "2"
cmp -s "$CUPS_PRINTED/boxraw.out" "$WORK/expected.prn" && pass "the printed report is the report" ||
    fail "the printed report differs ($(wc -c <"$CUPS_PRINTED/boxraw.out") bytes printed)"

: >"$CUPS_PRINTED/boxraw.out"
cupsreject boxraw
"$run" "$probe" "$WORK/report" </dev/null 2>"$WORK/err"
expect_equal "exit status when the queue refuses the job" "$?" "1"
if grep -q "^print_probe: Printer fault: printer (boxraw) " "$WORK/err"; then
    pass "the fault is named: $(cat "$WORK/err")"
else
    fail "no printer fault named: $(cat "$WORK/err")"
fi
expect_equal "bytes printed when the queue refuses" "$(wc -c <"$CUPS_PRINTED/boxraw.out")" "0"

# A refused job keeps the finished report in NAME.PRN, and says so.
(cd "$WORK/season" && "$run" "$boxtally" --batch AL_NL92 --printer --quiet </dev/null 2>"$WORK/err")
expect_equal "exit status of boxtally.exe when the queue refuses" "$?" "1"
grep -q "Printer fault: printer (boxraw) .*; the report was kept in AL_NL92.PRN" "$WORK/err" &&
    pass "the fault and the kept report are named: $(tr -d '\r' <"$WORK/err")" ||
    fail "the message: $(cat "$WORK/err")"
cmp -s "$WORK/season/AL_NL92.PRN" "$WORK/expected.prn" && pass "the kept report is the report" ||
    fail "the kept report differs"

finish
