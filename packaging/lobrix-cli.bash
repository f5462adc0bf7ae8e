# bash completion for lobrix-cli: its commands, each command's options and
# their fixed values, and file names where a file is expected. The words come
# from the program's own help, so they follow every version of it.

_lobrix_cli_words()
{
    # The option lines of a help text: "--lobe N" gives "--lobe N".
    sed -n -E 's/^  (--[a-z-]+)( [^ ]+)?  .*/\1\2/p'
}

_lobrix_cli()
{
    local cur=${COMP_WORDS[COMP_CWORD]}
    local prev=${COMP_WORDS[COMP_CWORD-1]}
    local prog=${COMP_WORDS[0]}
    local i cmd=
    COMPREPLY=()

    for ((i = 1; i < COMP_CWORD; i++)); do
        case ${COMP_WORDS[i]} in
            --home) ((i++)) ;;
            -*) ;;
            *) cmd=${COMP_WORDS[i]}; break ;;
        esac
    done

    if [[ $prev == --home ]]; then
        compopt -o filenames 2>/dev/null
        COMPREPLY=($(compgen -d -- "$cur"))
        return
    fi

    local commands
    if [[ -z $cmd || $cmd == help ]]; then
        if [[ $cur == -* ]]; then
            [[ -z $cmd ]] && COMPREPLY=($(compgen -W '--home --help --version' -- "$cur"))
            [[ $cmd == help ]] && COMPREPLY=($(compgen -W '--all' -- "$cur"))
        else
            commands=$("$prog" --help 2>/dev/null | sed -n '/^Commands:/,/^$/s/^  \([a-z-]*\)  .*/\1/p')
            [[ -z $cmd ]] && commands+=" help"
            COMPREPLY=($(compgen -W "$commands" -- "$cur"))
        fi
        return
    fi

    local options
    options=$("$prog" "$cmd" --help 2>/dev/null | sed -n '/^Options:/,/^$/p' | _lobrix_cli_words)

    # The value of an option: one of its fixed words, a file, or free text.
    if [[ $prev == --* ]]; then
        local value
        value=$(printf '%s\n' "$options" | sed -n "s/^$prev \(.*\)/\1/p")
        if [[ -n $value ]]; then
            case $value in
                OUT | FILE)
                    compopt -o filenames 2>/dev/null
                    COMPREPLY=($(compgen -f -- "$cur"))
                    ;;
                *'|'*)
                    COMPREPLY=($(compgen -W "$(printf '%s\n' ${value//|/ } | grep -v '^[A-Z]')" -- "$cur"))
                    ;;
            esac
            return
        fi
    fi

    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "$(printf '%s\n' "$options" | cut -d' ' -f1) --help" -- "$cur"))
    else
        compopt -o filenames 2>/dev/null
        COMPREPLY=($(compgen -f -- "$cur"))
    fi
}

complete -F _lobrix_cli lobrix-cli
