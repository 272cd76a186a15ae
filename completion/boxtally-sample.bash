# bash completion for boxtally-sample: its options, and for OUTBASE the folders and
# the seasons already there (to write one again with --force).
# Installed as share/bash-completion/completions/boxtally-sample.

# The season names come from boxtally's completion, installed beside this file as
# "boxtally" (in the source tree: boxtally.bash).
if ! declare -F _boxtally_seasons >/dev/null; then
    for _boxtally_script in "${BASH_SOURCE[0]%/*}/boxtally" "${BASH_SOURCE[0]%/*}/boxtally.bash"; do
        if [[ -f $_boxtally_script ]]; then
            . "$_boxtally_script"
            break
        fi
    done
    unset _boxtally_script
fi

_boxtally_sample()
{
    local cur prev words cword split
    _init_completion -s || return

    case $prev in
        --seed | --teams | --games | --batting-records | --pitching-records)
            return
            ;;
    esac
    $split && return

    local word
    for word in "${words[@]:1:cword-1}"; do
        if [[ $word == -- ]]; then
            _boxtally_seasons "$cur"
            return
        fi
    done
    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W '--seed --teams --games --batting-records --pitching-records
            --force --help -h --version --' -- "$cur"))
        return
    fi
    _boxtally_seasons "$cur"
}

complete -F _boxtally_sample boxtally-sample
