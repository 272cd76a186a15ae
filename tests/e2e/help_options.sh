#!/usr/bin/env bash
# --help, the manual page and the bash completion of each program list the same
# options: those --help names, the tags of the manual page's OPTIONS section, and what
# the completion offers for "-".
# Run as: bash help_options.sh BOXTALLY_BINARY SAMPLE_BINARY
source "$(dirname "$0")/../test_lib.bash"
BOXTALLY=${1:?usage: $0 BOXTALLY_BINARY SAMPLE_BINARY}
SAMPLE=${2:?usage: $0 BOXTALLY_BINARY SAMPLE_BINARY}
completion_library=/usr/share/bash-completion/bash_completion
[ -r "$completion_library" ] || skip "bash-completion is not installed"

# The option names in a text, one a line, sorted: -x, --word-word, and "--" alone.
options_in() {
    tr ' \t,|[]()=' '\n' | grep -E '^(-[a-zA-Z]|--[a-zA-Z][a-zA-Z0-9-]*|--)$' | LC_ALL=C sort -u
}

# The tag lines of the OPTIONS section of a manual page (the lines after .TP and .TQ,
# nested lists included), with roff's \- and font changes undone.
man_options() {
    awk '/^\.SH / { inside = ($2 == "OPTIONS") } inside && tag { print; tag = 0 }
         inside && /^\.(TP|TQ)/ { tag = 1 }' "$1" |
        sed -E 's/\\-/-/g; s/\\f[BIRP]//g; s/^\.[A-Z]+ //; s/"//g' | options_in
}

completion_options() {
    bash -c '. "$1"; . "$2"; COMP_WORDS=("$3" -); COMP_CWORD=1; COMP_LINE="$3 -"; COMP_POINT=${#COMP_LINE}
             "$4" "$3" - "$3" 2>/dev/null; printf "%s\n" "${COMPREPLY[@]}"' _ \
        "$completion_library" "$ROOT/completion/$1.bash" "$1" "$2" | options_in
}

compare() {
    local what=$1 got=$2 expected=$3
    if [ "$got" = "$expected" ]; then
        pass "$what: $(paste -sd ' ' <<<"$got")"
    else
        fail "$what differ (< --help, > the other):"
        diff <(echo "$expected") <(echo "$got") | grep '^[<>]'
    fi
}

for program in boxtally boxtally-sample; do
    binary=$BOXTALLY
    [ "$program" = boxtally-sample ] && binary=$SAMPLE
    help=$("$binary" --help | options_in)
    [ -n "$help" ] || fail "$program --help names no option"
    compare "$program: --help and the manual page" "$(man_options "$ROOT/doc/$program.1")" "$help"
    function=_${program//-/_}
    compare "$program: --help and the completion" "$(completion_options "$program" "$function")" "$help"
done

finish
