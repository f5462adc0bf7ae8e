#!/bin/bash
# The bash completion of lobrix-cli against the built program: commands,
# options, an option's fixed values and file names.
# usage: check_completion.sh LOBRIX-CLI COMPLETION-FILE
set -u
cli=$1
source "$2" || exit 1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
touch "$scratch/out.pdf" "$scratch/other.txt"
failed=0

# complete WORDS... : what the completion offers for the last word, sorted
# and on one line.
complete_words() {
    COMP_WORDS=("$cli" "${@:2}")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _lobrix_cli
    printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' ' | sed 's/ $//'
}

expect() {
    local want=$1
    shift
    local got
    got=$(complete_words "$@")
    if [[ $got != "$want" ]]; then
        echo "lobrix-cli $*: offered \"$got\", expected \"$want\""
        failed=1
    fi
}

expect "calc-menu card catalogue" x ca
expect "com-test" x --home /tmp co
expect "graph" x gr
expect "--help --home" x --h
expect "--pdf --png" x card file --p
expect "--csv --help --json" x --home "$scratch" summary a --
expect "camdr compcams csv json" x export t --format ""
expect "intake" x import a b --kind in
expect "$scratch/out.pdf" x card file --pdf "$scratch/ou"
expect "$scratch/other.txt" x show "$scratch/oth"
expect "" x report t --lobe ""
expect "summary" x help su
exit $failed
