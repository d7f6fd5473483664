#!/usr/bin/env bash
# `cpack -G DEB` writes a Debian package with both programs, their manual
# pages, the user's README, the examples, the copyright and the changelog,
# and the control fields a package needs; lintian finds no error in it and
# no warning that the README does not explain; it installs into a scratch
# root with dpkg.
# LINKING "static" (a static or cross build) leaves out what only the
# default build's package can pass: the shared libraries and lintian.
# Usage: package_test.sh BUILD_DIR SOURCE_DIR CPACK ARCHITECTURE LINKING
set -uo pipefail
build_dir=${1:?usage: package_test.sh BUILD_DIR SOURCE_DIR CPACK ARCHITECTURE}
source_dir=${2:?usage: package_test.sh BUILD_DIR SOURCE_DIR CPACK ARCHITECTURE}
cpack=${3:?usage: package_test.sh BUILD_DIR SOURCE_DIR CPACK ARCHITECTURE}
architecture=${4:?usage: package_test.sh BUILD_DIR SOURCE_DIR CPACK ARCHITECTURE LINKING}
linking=${5:?usage: package_test.sh BUILD_DIR SOURCE_DIR CPACK ARCHITECTURE LINKING}
source "$source_dir/tests/lib/installed_files.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for tool in dpkg-deb dpkg $([ "$linking" = shared ] && echo lintian); do
    command -v $tool >/dev/null || { echo "FAIL: $tool is not installed"; exit 1; }
done
if ! output=$(cd "$build_dir" && "$cpack" -G DEB -B "$work/out" 2>&1); then
    echo "FAIL: cpack -G DEB failed:"
    echo "$output"
    exit 1
fi
deb=$work/out/dvbullet_${DV_VERSION}_$architecture.deb
[ -f "$deb" ] || { echo "FAIL: no $deb; cpack wrote: $(ls "$work/out")"; exit 1; }

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = dvbullet ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$DV_VERSION" ] || fail "Version: $(field Version), not $DV_VERSION"
[ "$(field Architecture)" = "$architecture" ] || fail "Architecture: $(field Architecture)"
[[ $(field Maintainer) =~ ^[^\<]+\ \<[^@\>]+@[^\>]+\>$ ]] || fail "Maintainer is no name and address: $(field Maintainer)"
[ "$(field Description | head -1)" = "bulletins about a running Drevik door game for a BBS" ] ||
    fail "Description begins: $(field Description | head -1)"
[ "$(field Description | wc -l)" -gt 2 ] || fail "Description has no long text"
[ -n "$(field Section)" ] && [ -n "$(field Priority)" ] || fail "no Section or Priority"

# Each shared library the programs load is a dependency on the package that
# holds it (the C library, here); a static build of another architecture
# loads none and depends on nothing.
dpkg-deb -x "$deb" "$work/tree"
depends=$(field Depends)
# The package names Depends lists, one a line, without their versions.
depended=$(sed 's/ *([^)]*)//g; s/ *[,|] */\n/g' <<<"$depends")
# The package a loaded library's file belongs to, by its path or the path
# it links to (with /usr merged, either may be the one dpkg knows).
owner_of() { # PATH
    { dpkg -S "$1" 2>/dev/null || dpkg -S "$(readlink -f "$1")" 2>/dev/null; } | head -1 | cut -d: -f1
}
for program in dvbullet dvconfig; do
    readelf -d "$work/tree/usr/bin/$program" | grep -q '(NEEDED)' || continue
    for library in $(ldd "$work/tree/usr/bin/$program" | grep -oE '/[^ ]+\.so[^ ]*'); do
        owner=$(owner_of "$library")
        [ -n "$owner" ] || { fail "$program loads $library, which no installed package holds"; continue; }
        grep -qxF "$owner" <<<"$depended" || fail "$program loads $library of $owner, not in Depends: $depends"
    done
done

doc=./usr/share/doc/dvbullet
expected=$(printf '%s\n' ./usr/ ./usr/bin/ ./usr/bin/dvbullet ./usr/bin/dvconfig ./usr/share/ ./usr/share/doc/ \
    $doc/ $doc/README.gz $doc/changelog.gz $doc/copyright $doc/examples/ $doc/examples/crontab \
    $doc/examples/dvbullet@.service $doc/examples/dvbullet@.timer ./usr/share/man/ ./usr/share/man/man1/ \
    ./usr/share/man/man1/dvbullet.1.gz ./usr/share/man/man1/dvconfig.1.gz | sort)
listed=$(dpkg-deb -c "$deb" | awk '{ print $6 }' | sort)
[ "$listed" = "$expected" ] || fail "the package holds:"$'\n'"$(diff <(echo "$expected") <(echo "$listed"))"
owners=$(dpkg-deb -c "$deb" | awk '{ print $2 }' | sort -u)
[ "$owners" = root/root ] || fail "files owned by $owners, not root/root"

CheckInstalledFiles "$work/tree/usr" "$source_dir" /usr/bin

# The package's dvbullet uses the system's C and curses libraries, so their
# fixes reach it: the C library linked, curses loaded when a terminal is
# taken, and so a dependency of its own.
if [ "$linking" = shared ]; then
    readelf -d "$work/tree/usr/bin/dvbullet" | grep -q '(NEEDED).*\[libc\.so' ||
        fail "the package's dvbullet does not load the system's C library"
    grep -qx libncursesw6 <<<"$depended" || fail "Depends lacks libncursesw6, which dvbullet loads: $depends"
    grep -q 'libncursesw\.so\.6' "$work/tree/usr/bin/dvbullet" || fail "the package's dvbullet does not load libncursesw.so.6"
fi

# lintian: no error, and each warning's tag explained in the developers'
# README (lintian warns of running as root, which CI does).
if [ "$linking" = shared ]; then
    report=$(lintian --no-cfg --tag-display-limit 0 "$deb" 2>&1 | grep -v 'running with root privileges')
    while read -r line; do
        fail "lintian: $line"
    done < <(grep '^E: ' <<<"$report")
    for tag in $(sed -n 's/^W: [^:]*: \([a-z0-9-]*\).*/\1/p' <<<"$report" | sort -u); do
        grep -qw -- "$tag" "$source_dir/README.md" || fail "lintian warns $tag, which the README does not explain"
    done
fi

# dpkg installs it into a scratch root (whose own database knows no other
# package, hence --force-depends).
root=$work/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status"
if ! output=$(dpkg --root="$root" --force-depends --force-not-root --force-architecture -i "$deb" 2>&1); then
    fail "dpkg -i into a scratch root failed: $output"
fi
dpkg --root="$root" -s dvbullet 2>/dev/null | grep -qx 'Status: install ok installed' || fail "dpkg does not list dvbullet as installed"
[ -x "$root/usr/bin/dvbullet" ] && [ -x "$root/usr/bin/dvconfig" ] || fail "dpkg installed no programs in $root/usr/bin"

[ "$failures" = 0 ] && echo "package: $(basename "$deb"), control fields, files and a dpkg install checked"
exit $((failures > 0))
