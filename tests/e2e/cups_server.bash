# Helpers for the end-to-end tests of the printer path against a real CUPS server:
# installs CUPS when missing, starts a private cupsd in the foreground (its own
# configuration, spool, cache, state and logs; a Unix socket and 127.0.0.1 on a free
# port, nothing else; CUPS_SERVER points the clients at it), adds raw queues whose
# backend appends each job's bytes to a file, and stops it all at the end.
# Sourced by tests/e2e/printer_cups*.sh and tests/windows/printer_spooler.sh after
# tests/test_lib.bash (this file is not a test itself).
#
# cups_start has the scheduler stopped when the script ends, and the end of its error
# log shown when a check failed. cups_require and cups_start end the script with
# status 77 (skipped) and the reason when CUPS cannot be installed or cupsd cannot
# start here.
# KEEP_CUPS=1 keeps the scheduler's folder (configuration, logs) for a look afterwards.

export PATH=$PATH:/usr/sbin:/sbin

CUPS_COMMANDS="cupsd lp lpstat lpadmin cupsaccept cupsreject cupsenable cupsdisable"
cups_missing_commands() {
    local c missing=""
    for c in $CUPS_COMMANDS; do command -v "$c" >/dev/null 2>&1 || missing="$missing $c"; done
    echo "${missing# }"
}

# cups_require: installs cups-daemon (cupsd) and cups-client (lp, lpstat, lpadmin...)
# when a command is missing; apt-get update first only then.
cups_require() {
    local missing apt_log
    missing=$(cups_missing_commands)
    if [ -n "$missing" ]; then
        [ "$(id -u)" -eq 0 ] || skip "CUPS is not installed ($missing missing) and installing it needs root"
        command -v apt-get >/dev/null 2>&1 || skip "CUPS is not installed ($missing missing) and there is no apt-get"
        echo "installing cups-daemon and cups-client ($missing missing)"
        apt_log=$(mktemp)
        if ! { DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=120 update -q &&
            DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=120 install -y -q \
                --no-install-recommends cups-daemon cups-client; } >"$apt_log" 2>&1; then
            tail -n 15 "$apt_log"
            rm -f "$apt_log"
            skip "CUPS could not be installed (apt-get failed, see above)"
        fi
        rm -f "$apt_log"
        missing=$(cups_missing_commands)
        [ -z "$missing" ] || skip "still missing after installing cups-daemon and cups-client: $missing"
    fi
    [ -d /usr/lib/cups/daemon ] || skip "no /usr/lib/cups/daemon: the CUPS helper programs are not installed"
}

CUPSD_PID=
CUPS_DIR=

# cups_stop: ends the scheduler (if it runs) and removes its folder.
cups_stop() {
    cups_stop_scheduler
    if [ -n "$CUPS_DIR" ]; then
        if [ -n "${KEEP_CUPS:-}" ]; then
            echo "kept $CUPS_DIR"
        else
            rm -rf "$CUPS_DIR"
        fi
        CUPS_DIR=
    fi
}

# cups_stop_scheduler: ends cupsd, keeping its folder (the queues' files).
cups_stop_scheduler() {
    [ -n "$CUPSD_PID" ] || return 0
    kill "$CUPSD_PID" 2>/dev/null
    local waited=0
    while kill -0 "$CUPSD_PID" 2>/dev/null && [ $waited -lt 50 ]; do
        sleep 0.1
        waited=$((waited + 1))
    done
    kill -9 "$CUPSD_PID" 2>/dev/null
    wait "$CUPSD_PID" 2>/dev/null
    CUPSD_PID=
}

# A TCP port on 127.0.0.1 that nothing listens on.
cups_free_port() {
    local port tries=0
    while [ $tries -lt 50 ]; do
        port=$((20000 + RANDOM % 40000))
        tries=$((tries + 1))
        grep -qi ":$(printf '%04X' "$port") " /proc/net/tcp /proc/net/tcp6 2>/dev/null && continue
        (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && continue
        echo "$port"
        return 0
    done
    return 1
}

cups_write_configuration() {
    cat >"$CUPS_ETC/cupsd.conf" <<EOF
LogLevel debug
MaxLogSize 0
Listen $CUPS_SOCKET
Listen 127.0.0.1:$CUPS_PORT
Browsing No
BrowseLocalProtocols none
DefaultShared No
WebInterface No
FatalErrors config listen
PreserveJobHistory Yes
DefaultAuthType None
<Location />
  Order allow,deny
  Allow localhost
  Allow 127.0.0.1
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOF
    cat >"$CUPS_ETC/cups-files.conf" <<EOF
ServerRoot $CUPS_ETC
RequestRoot $CUPS_DIR/spool
TempDir $CUPS_DIR/spool/tmp
CacheDir $CUPS_DIR/cache
StateDir $CUPS_DIR/state
ServerBin $CUPS_DIR/serverbin
AccessLog $CUPS_LOGS/access_log
ErrorLog $CUPS_LOGS/error_log
PageLog $CUPS_LOGS/page_log
Printcap $CUPS_DIR/printcap
FileDevice No
User $CUPS_RUN_USER
Group $CUPS_RUN_GROUP
SystemGroup $CUPS_ADMIN_GROUP
EOF
}

# cups_start: a private scheduler; sets CUPS_DIR, CUPS_SOCKET, CUPS_PORT, CUPS_LOGS
# and exports CUPS_SERVER. Says why and skips (77) when cupsd cannot start here.
cups_start() {
    # The Unix socket's path must stay short (108 bytes): /tmp when TMPDIR is long.
    local base=${TMPDIR:-/tmp} entry waited why_not=""
    [ ${#base} -le 40 ] || base=/tmp
    CUPS_DIR=$(mktemp -d "$base/boxtally-cups.XXXXXX") || skip "no temporary folder for cupsd"
    at_exit cups_stop
    at_failure 'echo "the end of cupsd'"'"'s error log:"; cups_error_log_tail 40'
    chmod 755 "$CUPS_DIR"
    CUPS_ETC=$CUPS_DIR/etc
    CUPS_LOGS=$CUPS_DIR/log
    CUPS_SOCKET=$CUPS_DIR/cups.sock
    CUPS_PRINTED=$CUPS_DIR/printed # the queues' files
    mkdir -p "$CUPS_ETC/ppd" "$CUPS_ETC/ssl" "$CUPS_DIR/spool/tmp" "$CUPS_DIR/cache" "$CUPS_DIR/state" \
        "$CUPS_LOGS" "$CUPS_DIR/serverbin/backend" "$CUPS_PRINTED"

    # The helper programs run as this user and group; cupsd refuses root.
    if [ "$(id -u)" -eq 0 ]; then
        id lp >/dev/null 2>&1 && getent group lp >/dev/null ||
            skip "no user and group 'lp' for cupsd's helper programs"
        CUPS_RUN_USER=lp CUPS_RUN_GROUP=lp CUPS_ADMIN_GROUP=root
        chown -R lp:lp "$CUPS_DIR/spool" "$CUPS_DIR/cache" "$CUPS_DIR/state" "$CUPS_LOGS"
    else
        CUPS_RUN_USER=$(id -un) CUPS_RUN_GROUP=$(id -gn) CUPS_ADMIN_GROUP=$(id -gn)
    fi

    # ServerBin: the system's helpers, but a backend folder of our own with one
    # backend, "boxfile", that appends the job's bytes to the file of its device URI
    # (boxfile:///path). Mode 0700: cupsd runs it as root (the queue's file is ours).
    for entry in /usr/lib/cups/*; do
        [ "$(basename "$entry")" = backend ] || ln -s "$entry" "$CUPS_DIR/serverbin/"
    done
    cat >"$CUPS_DIR/serverbin/backend/boxfile" <<'EOF'
#!/bin/sh
# boxfile backend: appends the job's bytes to the file of the device URI.
if [ $# -eq 0 ]; then
    echo 'direct boxfile "Unknown" "boxtally test file"'
    exit 0
fi
out=${DEVICE_URI#boxfile:}
out=/${out#"${out%%[!/]*}"}
if [ $# -ge 6 ]; then
    cat "$6" >>"$out" || exit 1
else
    cat >>"$out" || exit 1
fi
echo "INFO: appended job $1 to $out" >&2
exit 0
EOF
    chmod 0700 "$CUPS_DIR/serverbin/backend/boxfile"

    export CUPS_SERVER=$CUPS_SOCKET
    for _ in 1 2 3; do
        CUPS_PORT=$(cups_free_port) || skip "no free TCP port on 127.0.0.1"
        cups_write_configuration
        cupsd -f -c "$CUPS_ETC/cupsd.conf" -s "$CUPS_ETC/cups-files.conf" >"$CUPS_LOGS/cupsd.out" 2>&1 &
        CUPSD_PID=$!
        waited=0
        while [ $waited -lt 200 ] && kill -0 "$CUPSD_PID" 2>/dev/null; do
            lpstat -r 2>/dev/null | grep -q "scheduler is running" && break
            sleep 0.1
            waited=$((waited + 1))
        done
        if lpstat -r 2>/dev/null | grep -q "scheduler is running" &&
            lpstat -h "127.0.0.1:$CUPS_PORT" -r 2>/dev/null | grep -q "scheduler is running"; then
            why_not=""
            break
        fi
        why_not=$(
            cat "$CUPS_LOGS/cupsd.out" 2>/dev/null
            grep -E '^[EC] ' "$CUPS_LOGS/error_log" 2>/dev/null | tail -n 10
        )
        [ -n "$why_not" ] || why_not="cupsd did not answer on $CUPS_SOCKET and 127.0.0.1:$CUPS_PORT within 20 s"
        cups_stop_scheduler
        # Another port only when the port was the trouble.
        echo "$why_not" | grep -qiE 'bind|address already in use' || break
    done
    if [ -n "$why_not" ]; then
        echo "$why_not" | sed 's/^/  cupsd: /'
        skip "the private cupsd could not start here"
    fi
    pass "private cupsd (CUPS $(dpkg-query -W -f '${Version}' cups-daemon 2>/dev/null)) answers on $CUPS_SOCKET and 127.0.0.1:$CUPS_PORT"
}

# cups_expect_loopback_only: the scheduler's TCP listener is 127.0.0.1:PORT alone.
cups_expect_loopback_only() {
    local listening
    listening=$(awk -v port="$(printf '%04X' "$CUPS_PORT")" \
        'NR > 1 && $4 == "0A" { split($2, a, ":"); if (a[2] == port) print $2 }' /proc/net/tcp /proc/net/tcp6 2>/dev/null)
    if [ "$listening" = "0100007F:$(printf '%04X' "$CUPS_PORT")" ]; then
        pass "cupsd listens on 127.0.0.1:$CUPS_PORT only"
    else
        fail "cupsd's listeners on port $CUPS_PORT: $listening"
    fi
}

# cups_add_queue QUEUE: a raw queue, enabled and accepting, whose jobs are appended to
# $CUPS_PRINTED/QUEUE.out (created empty).
cups_add_queue() {
    local queue=$1
    : >"$CUPS_PRINTED/$queue.out"
    if ! lpadmin -p "$queue" -E -v "boxfile://$CUPS_PRINTED/$queue.out" -m raw >"$CUPS_DIR/lpadmin.out" 2>&1; then
        sed 's/^/  lpadmin: /' "$CUPS_DIR/lpadmin.out"
        grep -E '^[EC] ' "$CUPS_LOGS/error_log" | tail -n 10
        fail "lpadmin could not add the raw queue $queue"
        return 1
    fi
    lpstat -p "$queue" -a "$queue" | sed 's/^/  /'
}

# Jobs of a queue: all of them, the completed ones (completed, aborted or canceled),
# the not-completed ones (pending, held, processing).
cups_all_jobs() { lpstat -W all -o "$1" 2>/dev/null | grep -c "^$1-"; }
cups_completed_jobs() { lpstat -W completed -o "$1" 2>/dev/null | grep -c "^$1-"; }
cups_active_jobs() { lpstat -W not-completed -o "$1" 2>/dev/null | grep -c "^$1-"; }

# cups_wait_completed QUEUE N: until no job of the queue waits and N have completed
# (60 s at most).
cups_wait_completed() {
    local waited=0
    while [ "$(cups_active_jobs "$1")" -ne 0 ] || [ "$(cups_completed_jobs "$1")" -lt "$2" ]; do
        sleep 0.1
        waited=$((waited + 1))
        if [ $waited -ge 600 ]; then
            fail "the queue $1 did not finish $2 job(s) in 60 s"
            lpstat -W all -l -o "$1" | sed 's/^/  /'
            return 1
        fi
    done
    return 0
}

# cups_job_log N: cupsd's own account of job N (the error log's lines for it).
cups_job_log() { grep -vE '^D ' "$CUPS_LOGS/error_log" 2>/dev/null | grep -F "[Job $1]"; }

# cups_error_log_tail: the end of cupsd's error log without the debug lines.
cups_error_log_tail() { grep -vE '^D ' "$CUPS_LOGS/error_log" 2>/dev/null | tail -n "${1:-30}" | sed 's/^/  | /'; }
