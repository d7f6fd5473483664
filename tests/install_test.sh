#!/usr/bin/env bash
# An install into a fresh prefix puts both programs in place, stripped (but
# where debhelper installs), with their manual pages compressed as Debian
# keeps them and naming that prefix, the user's README, the examples, the
# licence and the changelog; the
# installed programs run, and install_manifest.txt lists every file, so
# that an install can be undone.
# Usage: install_test.sh BUILD_DIR SOURCE_DIR
set -uo pipefail
build_dir=${1:?usage: install_test.sh BUILD_DIR SOURCE_DIR}
source_dir=${2:?usage: install_test.sh BUILD_DIR SOURCE_DIR}
source "$source_dir/tests/lib/installed_files.sh"
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

if ! output=$(cmake --install "$build_dir" --prefix "$prefix" 2>&1); then
    echo "FAIL: cmake --install failed:"
    echo "$output"
    exit 1
fi

CheckInstalledFiles "$prefix" "$source_dir" "$prefix/bin"
# A run without a terminal never loads the curses libraries (the loader
# names every library it starts; a static program names none).
loaded=$(LD_DEBUG=libs "$prefix/bin/dvbullet" </dev/null 2>&1 >/dev/null | grep 'calling init')
grep -q 'libncurses\|libtinfo' <<<"$loaded" && fail "dvbullet without a terminal loads curses:"$'\n'"$loaded"
manifest=$build_dir/install_manifest.txt
installed=$(cd "$prefix" && find . -type f | sed "s|^\.|$prefix|" | sort)
listed=$(sort "$manifest" 2>/dev/null)
[ "$installed" = "$listed" ] || fail "install_manifest.txt does not list what was installed:"$'\n'"$(diff <(echo "$installed") <(echo "$listed"))"
[ "$failures" = 0 ] && echo "install: both programs, both manual pages, the README, examples and licence in $prefix"
exit $((failures > 0))
