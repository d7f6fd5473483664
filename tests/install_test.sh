#!/usr/bin/env bash
# An install into a fresh prefix puts both programs in place, stripped, with
# their manual pages compressed as Debian keeps them, the README and the
# licence; the installed programs run.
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

CheckInstalledFiles "$prefix" "$source_dir"
[ "$failures" = 0 ] && echo "install: both programs stripped, both manual pages, the README and the licence in $prefix"
exit $((failures > 0))
