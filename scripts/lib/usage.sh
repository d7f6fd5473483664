# Every script's answer to --help or -h: the comment at its top (its usage
# first, then what it does) on standard output, exit code 0, nothing done.
#   AnswerHelp "$0" "$@"
AnswerHelp() { # SCRIPT ARGUMENTS...
    local script=$1 arg
    shift
    for arg in "$@"; do
        if [ "$arg" = --help ] || [ "$arg" = -h ]; then
            awk 'NR > 1 && /^#/ { sub(/^# ?/, ""); print; next } NR > 1 { exit }' "$script"
            exit 0
        fi
    done
}
