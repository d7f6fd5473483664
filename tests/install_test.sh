#!/usr/bin/env bash
# An install into a fresh prefix puts the program and its manual page in
# place, and the installed program runs.
# Usage: install_test.sh BUILD_DIR SOURCE_DIR
set -uo pipefail
build_dir=${1:?usage: install_test.sh BUILD_DIR SOURCE_DIR}
source_dir=${2:?usage: install_test.sh BUILD_DIR SOURCE_DIR}
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
failures=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

if ! output=$(cmake --install "$build_dir" --prefix "$prefix" 2>&1); then
    echo "FAIL: cmake --install failed:"
    echo "$output"
    exit 1
fi

program=$prefix/bin/dvbullet
page=$prefix/share/man/man1/dvbullet.1
[ -f "$program" ] && [ -x "$program" ] || fail "no executable $program"
[ -f "$page" ] || fail "no manual page $page"
[ -f "$page" ] && ! cmp -s "$page" "$source_dir/doc/dvbullet.1" && fail "$page differs from doc/dvbullet.1"

# With no keyword the program shows its help screen; without a terminal that
# ends at once with exit code 0.
if [ -x "$program" ]; then
    timeout 20 "$program" </dev/null >"$prefix/out" 2>&1
    status=$?
    [ "$status" = 0 ] || fail "installed dvbullet ended with $status: $(cat "$prefix/out")"
fi

[ "$failures" = 0 ] && echo "install: bin/dvbullet and share/man/man1/dvbullet.1 in place"
exit $((failures > 0))
