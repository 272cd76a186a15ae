# Helpers for the end-to-end tests of the interactive session: boxtally runs in a
# detached tmux window of 80x25 on a private tmux server; keys are sent with
# send-keys and the screen is read with capture-pane, as a person would see it; the
# session's dialogue is typed as a keeper types it. Sourced by tests/e2e/*.sh and
# tests/windows/*.sh after tests/test_lib.bash (this file is not a test itself).
#
# The scripts are run as: bash SCRIPT BOXTALLY_BINARY SAMPLE_BINARY
# Exit status 77 tells CTest the test was skipped (no tmux).

BOXTALLY=$(absolute_path "${1:?usage: $0 BOXTALLY_BINARY SAMPLE_BINARY}")
SAMPLE=$(absolute_path "${2:?usage: $0 BOXTALLY_BINARY SAMPLE_BINARY}")

command -v tmux >/dev/null 2>&1 || skip "tmux is not installed (apt-get install tmux)"

make_work_folder
# The folder boxtally works in; the harness keeps its own files in WORK.
DATA=$WORK/data
mkdir "$DATA"
SESSIONS=0
# A private tmux server per session, its socket inside the work folder.
SOCKET=$WORK/tmux-0.sock
# The fixed clock of the report header, so that reports can be compared.
export SOURCE_DATE_EPOCH=1000000000

stop_tmux_servers() {
    local n
    for n in $(seq 0 "$SESSIONS"); do tmux -S "$WORK/tmux-$n.sock" kill-server >/dev/null 2>&1; done
}
at_exit stop_tmux_servers
at_failure 'echo "the last screen:"; screen_text | sed "s/^/  | /"'

# A season to work on: the sample tool's season of seed 1 under the base name SEASON.
make_season() {
    (cd "$DATA" && "$SAMPLE" SEASON --seed 1 >/dev/null) || {
        echo "the sample season could not be written"
        exit 1
    }
}

# start_session [WIDTH HEIGHT] -- COMMAND...: runs the command in the window, on a
# tmux server of its own (the one of the previous session is ended). The pane records
# the terminal modes before and after, and the exit status; its shell survives a
# Ctrl+C that ends the command. The pane's locale is C.UTF-8, or PANE_LOCALE when set
# (PANE_LOCALE=C start_session -- ...: a terminal that is not UTF-8).
start_session() {
    tmux -S "$SOCKET" kill-server >/dev/null 2>&1
    SESSIONS=$((SESSIONS + 1))
    SOCKET=$WORK/tmux-$SESSIONS.sock
    local width=80 height=25
    if [ "$1" != "--" ]; then
        width=$1
        height=$2
        shift 2
    fi
    shift
    local command
    command=$(printf '%q ' "$@")
    cat >"$WORK/pane.sh" <<EOF
cd "$DATA" || exit 1
trap ':' INT
stty -g > "$WORK/stty.before"
bash -c 'echo \$\$ > "$WORK/command.pid"; exec "\$@"' command $command
echo \$? > "$WORK/exit.status"
stty -g > "$WORK/stty.after"
echo "PANE DONE"
exec sleep 3600
EOF
    rm -f "$WORK/exit.status"
    echo "set-option -g status off" >"$WORK/tmux.conf"
    tmux -S "$SOCKET" -f "$WORK/tmux.conf" new-session -d -s main -x "$width" -y "$height" \
        "env TERM=tmux-256color LANG=${PANE_LOCALE:-C.UTF-8} LC_ALL=${PANE_LOCALE:-C.UTF-8} bash $WORK/pane.sh"
}

keys() { tmux -S "$SOCKET" send-keys -t main "$@"; }

# The screen as text, one line per row (trailing blanks dropped).
screen_text() { tmux -S "$SOCKET" capture-pane -p -t main; }

# Row n (1 to 25) of the screen.
row() { screen_text | sed -n "$1p"; }

# Row n as the terminal got it, colours and trailing blanks left out: what was drawn in
# the terminal's line-drawing set stands between <SO> and <SI> (shift out, shift in), in
# the set's own letters (l, k, m, j for the corners, q and x for the lines, t and u for
# the tees).
charset_row() {
    tmux -S "$SOCKET" capture-pane -p -e -t main | sed -n "$1p" |
        sed -e 's/\x1b\[[0-9;]*m//g' -e 's/\x0e/<SO>/g' -e 's/\x0f/<SI>/g' -e 's/ *$//'
}

# cursor: "row,column" (1-based) and whether it is shown.
cursor() { tmux -S "$SOCKET" display -p -t main '#{e|+:#{cursor_y},1},#{e|+:#{cursor_x},1}'; }
cursor_shown() { tmux -S "$SOCKET" display -p -t main '#{cursor_flag}'; }
alternate_screen() { tmux -S "$SOCKET" display -p -t main '#{alternate_on}'; }

# wait_for TEXT [SECONDS]: until the screen shows the text somewhere.
wait_for() {
    local text=$1 limit=${2:-15} waited=0
    while ! screen_text | grep -qF -- "$text"; do
        sleep 0.1
        waited=$((waited + 1))
        if [ "$waited" -ge $((limit * 10)) ]; then
            fail "the screen never showed: $text"
            return 1
        fi
    done
    return 0
}

# wait_for_row N TEXT [SECONDS]: until row N is exactly TEXT.
wait_for_row() {
    local n=$1 text=$2 limit=${3:-15} waited=0
    while [ "$(row "$n")" != "$text" ]; do
        sleep 0.1
        waited=$((waited + 1))
        if [ "$waited" -ge $((limit * 10)) ]; then
            fail "row $n never became: $text (it is: $(row "$n"))"
            return 1
        fi
    done
    return 0
}

# wait_for_exit [SECONDS]: until boxtally has ended in the pane.
wait_for_exit() {
    local limit=${1:-30} waited=0
    while [ ! -s "$WORK/exit.status" ] || ! screen_text | grep -qF "PANE DONE"; do
        sleep 0.1
        waited=$((waited + 1))
        if [ "$waited" -ge $((limit * 10)) ]; then
            fail "boxtally did not end"
            return 1
        fi
    done
    return 0
}

exit_status() { cat "$WORK/exit.status"; }
# The files boxtally's folder holds, sorted, on one line.
data_files() { (cd "$DATA" && ls | tr '\n' ' ' | sed 's/ $//'); }
# The pid of the command started in the pane (boxtally itself).
command_pid() { cat "$WORK/command.pid"; }

expect_row() {
    local n=$1 expected=$2 actual
    actual=$(row "$n")
    if [ "$actual" = "$expected" ]; then
        pass "row $n: $expected"
    else
        fail "row $n is '$actual', expected '$expected'"
    fi
}

# The terminal is back as it was: same modes, main screen, cursor shown.
expect_terminal_restored() {
    expect_equal "terminal modes after the run" "$(cat "$WORK/stty.after")" "$(cat "$WORK/stty.before")"
    expect_equal "alternate screen" "$(alternate_screen)" "0"
    expect_equal "cursor shown" "$(cursor_shown)" "1"
}

# The report the batch command line writes for the same choices.
batch_report() {
    (cd "$DATA" && "$BOXTALLY" --batch SEASON --quiet --batting "$1" --pitching "$2" --output -)
}

# The session's dialogue as a keeper types it. Each step waits for its question and
# returns 1 when the question never comes (the caller ends the test: "|| finish").
#
# enter_season NAME [SECONDS]: at the title screen (waited for up to SECONDS, 15 by
# default; as long again for the next question), types NAME and Enter; returns at the
# printer question.
enter_season() {
    local limit=${2:-15}
    wait_for "Statistics Printing Program" "$limit" || return 1
    keys "$1" Enter
    wait_for "may view or print later." "$limit"
}

# answer_sections BATTING PITCHING: answers the section questions for the modes of
# --batting and --pitching (full, leaders or none).
answer_sections() {
    answer_section "Individual Batting Stats?" "Batting Leaders' Tables?" "$1" &&
        answer_section "Pitching Individual Stats?" "Pitching Leaders' Tables?" "$2"
}
answer_section() {
    local lines_question=$1 leaders_question=$2 mode=$3
    wait_for "$lines_question" || return 1
    if [ "$mode" = full ]; then
        keys y
        return 0
    fi
    keys n
    wait_for "$leaders_question" || return 1
    if [ "$mode" = leaders ]; then keys y; else keys n; fi
}

# cell ROW COLUMN: the colours of one cell as "FG/BG", with "/r" for reverse video and
# "/b" for bold; colours as the terminal got them (256-colour numbers under
# TERM=tmux-256color, "d" for the default). Over a blank, tmux may report the
# default foreground: compare only the background there.
cell() {
    tmux -S "$SOCKET" capture-pane -p -e -N -t main | LC_ALL=C awk -v want_row="$1" -v want_col="$2" '
        BEGIN {
            for (i = 128; i < 192; i++) continuation[sprintf("%c", i)] = 1
            esc = sprintf("%c", 27)
            fg = "d"; bg = "d"; rev = 0; bold = 0
        }
        function sgr(params,    p, n, k, v) {
            n = split(params, p, ";")
            if (n == 0) { fg = "d"; bg = "d"; rev = 0; bold = 0 }
            for (k = 1; k <= n; k++) {
                v = p[k] + 0
                if (p[k] == "" || v == 0) { fg = "d"; bg = "d"; rev = 0; bold = 0 }
                else if (v == 38 && p[k + 1] == 5) { fg = p[k + 2]; k += 2 }
                else if (v == 48 && p[k + 1] == 5) { bg = p[k + 2]; k += 2 }
                else if (v == 39) fg = "d"
                else if (v == 49) bg = "d"
                else if (v == 1) bold = 1
                else if (v == 22) bold = 0
                else if (v == 7) rev = 1
                else if (v == 27) rev = 0
                else if (v >= 30 && v <= 37) fg = v - 30
                else if (v >= 40 && v <= 47) bg = v - 40
                else if (v >= 90 && v <= 97) fg = v - 82
                else if (v >= 100 && v <= 107) bg = v - 92
            }
        }
        {
            line = $0; n = length(line); column = 0; i = 1
            while (i <= n) {
                c = substr(line, i, 1)
                if (c == esc && substr(line, i + 1, 1) == "[") {
                    j = i + 2
                    while (j <= n && substr(line, j, 1) !~ /[@-~]/) j++
                    if (substr(line, j, 1) == "m") sgr(substr(line, i + 2, j - i - 2))
                    i = j + 1
                    continue
                }
                if (!(c in continuation)) {
                    column++
                    if (NR == want_row && column == want_col) {
                        printf "%s/%s%s%s\n", fg, bg, (rev ? "/r" : ""), (bold ? "/b" : "")
                        exit
                    }
                }
                i++
            }
        }'
}

# expect_cell ROW COLUMN COLOURS WHAT
expect_cell() {
    expect_equal "$4 (row $1, column $2)" "$(cell "$1" "$2")" "$3"
}
# expect_background ROW COLUMN BG WHAT: the background alone (for blanks).
expect_background() {
    local colours
    colours=$(cell "$1" "$2")
    colours=${colours#*/}
    expect_equal "$4 background (row $1, column $2)" "${colours%%/*}" "$3"
}

# The PC colours as the terminal gets them under TERM=tmux-256color.
NORMAL_COLOURS=231/19     # bright white on blue
BOX_COLOURS=227/37        # yellow on cyan
SHADOW_BG=16              # the shadow: dark grey on black
HIGHLIGHT_COLOURS=16/248  # black on light grey
