# A site build ended by a signal (TERM, HUP, ALRM) leaves the previous site whole and nothing beside it:
#   interrupted_build.sh FIXTURE_SITE_TOOL
source "$(dirname "$0")/../test_lib.bash"
tool=$(absolute_path "${1:?usage: $0 FIXTURE_SITE_TOOL}")
make_work_folder
cd "$WORK" || exit 1
"$tool" site 3 40 2>/dev/null || { fail "the first site was not written"; finish; }
listing() { find site -printf '%p %i %T@ %s\n' | sort; }
before=$(listing)

# (A background job of a script ignores SIGINT, as the shell starts it.)
for signal in TERM HUP ALRM; do
    "$tool" site 30 162 2>progress.txt &
    pid=$!
    for _ in $(seq 600); do
        grep -q "season 4 of" progress.txt && break
        sleep 0.05
    done
    kill -"$signal" "$pid"
    wait "$pid"
    expect_equal "SIG$signal ends it as the signal would" "$(kill -l $?)" "$signal"
    expect_equal "SIG$signal leaves the site as it was" "$(listing | md5sum)" "$(md5sum <<<"$before")"
    expect_equal "SIG$signal leaves nothing beside it" "$(ls -A | grep -c boxtally-)" "0"
done
finish
