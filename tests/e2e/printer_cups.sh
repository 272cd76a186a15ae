# The printer destination against a real CUPS server: a private cupsd (its own
# configuration, spool, cache, state and logs, a Unix socket and 127.0.0.1 on a free
# port, nothing else), a raw queue whose backend appends each job's bytes to a file.
# boxtally --printer with BOXTALLY_PRINTER="lp -d QUEUE" must print one job equal to
# the report --output writes, also for a report larger than a pipe's buffer; a paused
# queue keeps the job until it is resumed; a queue that rejects jobs, a queue that
# does not exist, a stopped print server and a missing spooler command each stop the
# run with exit 1 and one line naming the fault; a run that fails half-way queues and
# prints nothing.
#
# Run as: bash printer_cups.sh BOXTALLY_BINARY SAMPLE_BINARY
# Installs cups-daemon and cups-client when missing (as root). Exit 77 (skipped) when
# CUPS cannot be installed or cupsd cannot start here, with the reason.

source "$(dirname "$0")/../test_lib.bash"
source "$(dirname "$0")/cups_server.bash"
BOXTALLY=$(absolute_path "${1:?usage: $0 BOXTALLY_BINARY SAMPLE_BINARY}")
SAMPLE=$(absolute_path "${2:?usage: $0 BOXTALLY_BINARY SAMPLE_BINARY}")
export LC_ALL=C
# The fixed clock of the report header, so that the printed and the written report
# can be compared byte for byte.
export SOURCE_DATE_EPOCH=1000000000
unset PRINTER LPDEST BOXTALLY_PRINTER

cups_require

make_work_folder
RUN=$WORK/run # the seasons; boxtally runs here
mkdir "$RUN"
trap 'exit 1' INT TERM HUP PIPE

cups_start
cups_expect_loopback_only
QUEUE=boxtally
cups_add_queue "$QUEUE" || exit 1
OUT=$CUPS_PRINTED/$QUEUE.out

all_jobs() { cups_all_jobs "$QUEUE"; }
completed_jobs() { cups_completed_jobs "$QUEUE"; }
active_jobs() { cups_active_jobs "$QUEUE"; }
wait_completed() { cups_wait_completed "$QUEUE" "$1"; }

# run_boxtally SEASON PRINTER_COMMAND: boxtally --batch SEASON --printer --quiet in
# $RUN; sets STATUS, OUTPUT and ERRORS.
run_boxtally() {
    (cd "$RUN" && BOXTALLY_PRINTER=$2 "$BOXTALLY" --batch "$1" --printer --quiet) \
        >"$WORK/run.out" 2>"$WORK/run.err"
    STATUS=$?
    OUTPUT=$(cat "$WORK/run.out")
    ERRORS=$(cat "$WORK/run.err")
}

# expect_printed WHAT REPORT...: the printer's file holds exactly these reports.
expect_printed() {
    local what=$1
    shift
    if cmp -s "$OUT" <(cat "$@"); then
        pass "$what"
    else
        fail "$what: the printer holds $(wc -c <"$OUT") bytes, expected $(cat "$@" | wc -c)"
        cmp "$OUT" <(cat "$@") | head -n 1
    fi
}

# --- the seasons -----------------------------------------------------------------

# SEASON: the small season; BIG: a report larger than a pipe's buffer (64 KiB);
# BAD: BIG with an empty pitching file, a fault found after the standings and the
# batting lines are made.
(cd "$RUN" && "$SAMPLE" SEASON --seed 7 --teams 6 --games 60 --batting-records 400 --pitching-records 300 &&
    "$SAMPLE" BIG --seed 7 --teams 6 --games 60 --batting-records 100000 --pitching-records 2000 &&
    cp BIG.sts BAD.sts && cp BIG.stb BAD.stb && : >BAD.stp) >/dev/null || {
    fail "the sample seasons could not be written"
    exit 1
}
for season in SEASON BIG; do
    (cd "$RUN" && "$BOXTALLY" --batch $season --quiet --output "$WORK/$season.expected") || {
        fail "boxtally --batch $season --output failed"
        exit 1
    }
done
pass "the reports --output writes: SEASON $(wc -c <"$WORK/SEASON.expected") bytes, BIG $(wc -c <"$WORK/BIG.expected") bytes"
RUN_FILES=$(cd "$RUN" && ls | tr '\n' ' ')
INPUTS=$(cd "$RUN" && cksum ./* | cksum)

# Nothing new in the run folder (no report file, no temporary file), inputs unchanged.
expect_nothing_left() {
    expect_equal "files in the run folder after $1" "$(cd "$RUN" && ls | tr '\n' ' ')" "$RUN_FILES"
    expect_equal "inputs after $1" "$(cd "$RUN" && cksum ./* | cksum)" "$INPUTS"
}

# --- one report, one job, the same bytes ------------------------------------------

run_boxtally SEASON "lp -d $QUEUE"
expect_equal "exit status of the printer run" "$STATUS" "0"
expect_equal "standard output of the printer run (the spooler's chatter is kept)" "$OUTPUT" ""
expect_equal "standard error of the printer run" "$ERRORS" ""
wait_completed 1
expect_equal "jobs completed" "$(completed_jobs)" "1"
expect_printed "the printed job equals the --output report, byte for byte" "$WORK/SEASON.expected"
cups_job_log 1 | grep -q "Job completed" && pass "cupsd logged: [Job 1] Job completed." ||
    fail "cupsd did not log job 1 as completed"
expect_nothing_left "the printer run"

# --- a report larger than a pipe's buffer -----------------------------------------

run_boxtally BIG "lp -d $QUEUE"
expect_equal "exit status of the printer run (BIG)" "$STATUS" "0"
expect_equal "standard error of the printer run (BIG)" "$ERRORS" ""
wait_completed 2
expect_equal "jobs completed" "$(completed_jobs)" "2"
expect_printed "the printed job equals the --output report (BIG)" "$WORK/SEASON.expected" "$WORK/BIG.expected"

# --- a paused queue keeps the job ----------------------------------------------------

: >"$OUT"
cupsdisable "$QUEUE"
run_boxtally SEASON "lp -d $QUEUE"
expect_equal "exit status with the queue paused (the job is queued)" "$STATUS" "0"
sleep 1
expect_equal "jobs waiting while the queue is paused" "$(active_jobs)" "1"
expect_equal "bytes printed while the queue is paused" "$(wc -c <"$OUT")" "0"
cupsenable "$QUEUE"
wait_completed 3
expect_equal "jobs completed after the queue is resumed" "$(completed_jobs)" "3"
expect_printed "the held job printed once, unchanged, when the queue was resumed" "$WORK/SEASON.expected"

# --- faults ------------------------------------------------------------------------

: >"$OUT"
# expect_fault WHAT MESSAGE_PATTERN [KEPT]: exit 1, one line on standard error matching
# the pattern, no job queued or printed, nothing left behind but, when KEPT names the
# season, its finished report kept in KEPT.PRN (which is then removed).
expect_fault() {
    local what=$1 pattern=$2 kept=${3:-}
    expect_equal "exit status ($what)" "$STATUS" "1"
    if [ -n "$kept" ]; then
        pattern="$pattern; the report was kept in $kept\.PRN$"
        if cmp -s "$RUN/$kept.PRN" "$WORK/$kept.expected"; then
            pass "the finished report is kept in $kept.PRN ($what)"
        else
            fail "the report kept in $kept.PRN is not the --output report ($what)"
        fi
        rm -f "$RUN/$kept.PRN"
    fi
    if [ "$(printf '%s\n' "$ERRORS" | wc -l)" -eq 1 ] && printf '%s\n' "$ERRORS" | grep -qE "^boxtally: $pattern"; then
        pass "$what: $ERRORS"
    else
        fail "$what: standard error is '$ERRORS', expected one line matching 'boxtally: $pattern'"
    fi
    expect_equal "standard output ($what)" "$OUTPUT" ""
    if [ -n "$CUPSD_PID" ]; then
        expect_equal "jobs in the queue, any state ($what)" "$(all_jobs)" "$JOBS_BEFORE"
    fi
    expect_equal "bytes printed ($what)" "$(wc -c <"$OUT")" "0"
    expect_nothing_left "$what"
}
JOBS_BEFORE=$(all_jobs)

# A queue that rejects jobs, with a small report and with one larger than a pipe's
# buffer (which the spooler must not leave half-read without a clear message).
cupsreject -r "closed for the test" "$QUEUE"
for season in SEASON BIG; do
    run_boxtally $season "lp -d $QUEUE"
    expect_fault "a queue that rejects jobs ($season)" \
        "Printer fault: printer \(lp\) failed \(exit status 1\): .*not accepting jobs.*" $season
done
cupsaccept "$QUEUE"

run_boxtally SEASON "lp -d nosuchqueue"
expect_fault "a queue that does not exist" "Printer fault: printer \(lp\) failed \(exit status 1\): .*does not exist.*" SEASON

run_boxtally SEASON "no-such-lp -d $QUEUE"
expect_fault "a spooler command that is missing" "Printer not available \(no such command\): no-such-lp" SEASON

# A fault found after the standings and the batting lines are made: no job at all,
# not even an empty one left waiting in the queue.
run_boxtally BAD "lp -d $QUEUE"
expect_fault "a fault half-way through the report" "BAD.stp holds no records"
sleep 1
expect_equal "jobs in the queue a moment after the abandoned report" "$(all_jobs)" "$JOBS_BEFORE"
expect_equal "bytes printed a moment after the abandoned report" "$(wc -c <"$OUT")" "0"

# The queue still prints after all that.
run_boxtally SEASON "lp -d $QUEUE"
expect_equal "exit status of a printer run after the faults" "$STATUS" "0"
wait_completed 4
expect_equal "jobs completed" "$(completed_jobs)" "4"
expect_printed "the job after the faults printed, unchanged" "$WORK/SEASON.expected"

# The print server stopped: lp cannot reach it.
: >"$OUT"
cups_stop_scheduler
run_boxtally SEASON "lp -d $QUEUE"
expect_fault "the print server is not running" "Printer fault: printer \(lp\) failed \(exit status 1\): lp: .*" SEASON

finish
