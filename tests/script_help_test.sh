#!/usr/bin/env bash
# Every script answers --help and -h with its usage on standard output and
# ends with 0, doing nothing else: it builds nothing, installs nothing and
# leaves the tree as it was. Each runs from a copy of the scripts, with
# stand-ins for the commands that would do work.
# Usage: script_help_test.sh SOURCE_DIR
set -uo pipefail
source_dir=${1:?usage: script_help_test.sh SOURCE_DIR}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

mkdir -p "$work/tree" "$work/stand-ins"
cp -r "$source_dir/scripts" "$source_dir/.ci" "$work/tree/"
for command in cmake ctest cpack make apt-get dpkg-query sudo clang clang++ clang-format clang-tidy cppcheck \
    qemu-aarch64 qemu-arm git gcc g++ tmux; do
    printf '#!/bin/sh\necho "%s $*" >>"%s"\nexit 1\n' "$command" "$work/called" >"$work/stand-ins/$command"
    chmod +x "$work/stand-ins/$command"
done
listing() { (cd "$work/tree" && find . -printf '%p %s %T@\n' | sort); }
before=$(listing)

scripts=$(cd "$work/tree" && find scripts .ci -maxdepth 1 -type f -perm -u+x | sort)
[ -n "$scripts" ] || fail "no scripts found"
for script in $scripts; do
    name=${script#./}
    for option in --help -h; do
        out=$(cd / && PATH="$work/stand-ins:$PATH" bash "$work/tree/$script" "$option" 2>"$work/err")
        status=$?
        [ "$status" = 0 ] || fail "$name $option ended with $status: $(cat "$work/err")"
        [ -s "$work/err" ] && fail "$name $option wrote on standard error: $(cat "$work/err")"
        [[ $(head -1 <<<"$out") == "Usage: scripts/"* ]] || fail "$name $option does not begin with its usage: $(head -1 <<<"$out")"
        [ "$(wc -l <<<"$out")" -gt 2 ] || fail "$name $option says no more than its usage"
    done
done
[ -e "$work/called" ] && fail "--help ran commands: $(sort -u "$work/called" | tr '\n' ';')"
[ "$(listing)" = "$before" ] || fail "--help changed the tree: $(diff <(echo "$before") <(listing) | grep '^[<>]' | head -5)"

[ "$failures" = 0 ] && echo "script help: $(wc -w <<<"$scripts") scripts answer --help and -h and do nothing else"
exit $((failures > 0))
