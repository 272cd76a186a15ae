# Ctrl+C, SIGTERM and SIGHUP end the session with the signal's status and give the
# terminal back as it was.
source "$(dirname "$0")/../test_lib.bash"
source "$(dirname "$0")/tmux_session.bash"

make_season

run_and_signal() {
    local what=$1 expected=$2
    start_session -- "$BOXTALLY"
    enter_season season || return
    case $what in
        ctrl-c) keys C-c ;;
        TERM | HUP) kill "-$what" "$(command_pid)" ;;
    esac
    wait_for_exit || return
    expect_equal "$what: exit status" "$(exit_status)" "$expected"
    expect_terminal_restored
    expect_equal "$what: files in the folder" "$(data_files)" "SEASON.stb SEASON.stp SEASON.sts"
}

run_and_signal ctrl-c 130
run_and_signal TERM 143
run_and_signal HUP 129
finish
