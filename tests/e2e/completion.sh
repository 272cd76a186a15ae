#!/usr/bin/env bash
# The bash completions of boxtally and boxtally-sample, as bash would call them: each
# case sets COMP_WORDS and COMP_CWORD for a command line with the cursor at its end,
# calls the completion function and compares COMPREPLY (sorted) with the expected words.
# Run as: bash completion.sh BOXTALLY_BINARY SAMPLE_BINARY (the binaries are not used).
source "$(dirname "$0")/../test_lib.bash"
library=/usr/share/bash-completion/bash_completion
[ -r "$library" ] || skip "bash-completion is not installed"

make_work_folder
cd "$WORK" || exit 1
# Seasons in several letter cases, look-alikes that are no season, and folders.
mkdir -p data/sub 'two words' empty.sts
touch AL_NL92.sts AL_NL92.stb AL_NL92.stp team93.STS TEAM93.sts TEAM93.STS mixed.Sts \
    notes.txt a.b.sts stsfile .hidden.sts data/LEAGUE.sts data/sub/DEEP.STS 'two words/X.sts'

. "$library"
. "$ROOT/completion/boxtally.bash"
. "$ROOT/completion/boxtally-sample.bash"

# COMP_WORDS as bash makes them: words split at blanks not escaped by a backslash (which
# stays in the word), "=" a word of its own, a trailing blank an empty last word.
split_words() {
    local line=$1 word="" i c
    COMP_WORDS=()
    for ((i = 0; i < ${#line}; i++)); do
        c=${line:i:1}
        if [ "$c" = '\' ]; then
            word+=${line:i:2}
            i=$((i + 1))
        elif [ "$c" = " " ] || [ "$c" = "=" ]; then
            [ -n "$word" ] && COMP_WORDS+=("$word")
            [ "$c" = "=" ] && COMP_WORDS+=("=")
            word=""
        else
            word+=$c
        fi
    done
    COMP_WORDS+=("$word")
}
# check LINE EXPECTED: LINE is the command line typed (an "=" is a word of its own, as
# bash splits it; a trailing blank starts an empty word); EXPECTED the sorted COMPREPLY
# words joined by "|".
check() {
    local line=$1 expected=$2 got
    split_words "$line"
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMP_LINE=$line
    COMP_POINT=${#line}
    COMPREPLY=()
    local function
    function=$(complete -p "${COMP_WORDS[0]}" | sed -n 's/.*-F \([^ ]*\) .*/\1/p')
    "$function" "${COMP_WORDS[0]}" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}" 2>/dev/null
    got=$(printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort | paste -sd '|')
    expect_equal "'$line' completes to" "$got" "$expected"
}

seasons='AL_NL92|TEAM93|data|empty.sts|mixed|team93|two words'
check 'boxtally --ba' '--batch|--batting'
check 'boxtally --p' '--pitching|--printer|--progress'
check 'boxtally -' '--|--batch|--batting|--format|--help|--output|--pitching|--printer|--progress|'\
'--quiet|--sort-memory|--temp-dir|--version|-h'
check 'boxtally --batting ' 'full|leaders|none'
check 'boxtally --pitching l' 'leaders'
check 'boxtally --batting=n' 'none'
check 'boxtally --format ' 'csv|html|json|prn'
check 'boxtally --format=j' 'json'
check 'boxtally --batch ' "$seasons"
check 'boxtally --batch=T' 'TEAM93'
check 'boxtally --batch data/' 'data/LEAGUE|data/sub'
check 'boxtally --batch data/sub/' 'data/sub/DEEP'
check 'boxtally --batch two' 'two words'
check 'boxtally --batch two\ words/' 'two words/X'
check 'boxtally ' "$seasons"
check 'boxtally te' 'team93'
check 'boxtally --quiet m' 'mixed'
check 'boxtally -- ' "$seasons"
check 'boxtally --output no' 'notes.txt'
check 'boxtally --output data/' 'data/LEAGUE.sts|data/sub'
check 'boxtally --temp-dir ' 'data|empty.sts|two words'
check 'boxtally --sort-memory ' ''
check 'boxtally-sample --f' '--force'
check 'boxtally-sample -' '--|--batting-records|--force|--games|--help|--pitching-records|--seed|'\
'--teams|--version|-h'
check 'boxtally-sample --teams ' ''
check 'boxtally-sample --seed=' ''
check 'boxtally-sample A' 'AL_NL92'
check 'boxtally-sample --force d' 'data'

finish
