#!/usr/bin/env bash
# A sysop who wants only the program configures without the tests: no
# GoogleTest is looked for, and the program and dvconfig build.
# Usage: program_only_build_test.sh SOURCE_DIR
set -uo pipefail
source_dir=${1:?usage: program_only_build_test.sh SOURCE_DIR}
build=$(mktemp -d)
trap 'rm -rf "$build"' EXIT

# GTest made unfindable: the configure fails if anything still asks for it.
if ! output=$(cmake -S "$source_dir" -B "$build" -DDVBULLET_TESTS=OFF -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON \
    -Wno-dev 2>&1); then
    echo "FAIL: configuring without the tests failed:"
    echo "$output"
    exit 1
fi
if ! output=$(cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)" --target dvbullet dvconfig 2>&1); then
    echo "FAIL: building the programs without the tests failed:"
    echo "$output"
    exit 1
fi
if grep -q 'add_test\|gtest' "$build/CTestTestfile.cmake" 2>/dev/null; then
    echo "FAIL: a build without the tests has tests"
    exit 1
fi
"$build/dvconfig" --version >/dev/null && timeout 20 "$build/dvbullet" </dev/null >/dev/null || {
    echo "FAIL: the programs of a build without the tests do not run"
    exit 1
}
echo "program only: configured without GoogleTest and built"
