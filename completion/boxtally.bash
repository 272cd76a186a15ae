# bash completion for boxtally: options, their values, and season names (the base name
# of a NAME.sts file in any letter case, without the extension) for --batch and NAME.
# Installed as share/bash-completion/completions/boxtally.

# The word as typed, without its backslashes and an opening quote ("two\ words" is the
# folder "two words"), stored in the variable named by $2.
_boxtally_unquote()
{
    local word=$1 plain=""
    [[ $word == [\'\"]* ]] && word=${word:1}
    while [[ $word =~ ^([^\\]*)\\(.)(.*)$ ]]; do
        plain+=${BASH_REMATCH[1]}${BASH_REMATCH[2]}
        word=${BASH_REMATCH[3]}
    done
    printf -v "$2" %s "$plain$word"
}

# Season base names and folders to descend into, for the word being completed.
# boxtally takes everything before the first "." of a name as the base name, so a
# file such as a.b.sts is no season of its own and is not offered.
_boxtally_seasons()
{
    local cur path leaf base
    local -A seen=()
    local IFS=$'\n'
    _boxtally_unquote "$1" cur
    compopt -o filenames 2>/dev/null
    COMPREPLY=($(compgen -d -- "$cur"))
    for path in $(compgen -f -- "$cur"); do
        [[ -f $path ]] || continue
        leaf=${path##*/}
        [[ ${leaf,,} == *.sts ]] || continue
        base=${leaf%.*}
        [[ -n $base && $base != *.* ]] || continue
        base=${path%.*}
        [[ -n ${seen[$base]-} ]] && continue
        seen[$base]=1
        COMPREPLY+=("$base")
    done
}

_boxtally()
{
    local cur prev words cword split
    _init_completion -s || return

    case $prev in
        --batch)
            _boxtally_seasons "$cur"
            return
            ;;
        --batting | --pitching)
            COMPREPLY=($(compgen -W 'full leaders none' -- "$cur"))
            return
            ;;
        --format)
            COMPREPLY=($(compgen -W 'prn csv json html' -- "$cur"))
            return
            ;;
        --output)
            _filedir
            return
            ;;
        --temp-dir)
            _filedir -d
            return
            ;;
        --sort-memory)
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
        COMPREPLY=($(compgen -W '--batch --format --output --printer --batting --pitching
            --sort-memory --temp-dir --quiet --progress --help -h --version --' -- "$cur"))
        return
    fi
    _boxtally_seasons "$cur"
}

complete -F _boxtally boxtally
