#!/usr/bin/env bash
# debian/curses-depends, which names the curses packages in the Debian
# package's Depends: for this build it gives the packages that hold the
# curses libraries dvcurses_probe links, with versions; a program that
# loads another soname than the probe links stops it.
# Usage: curses_depends_test.sh SOURCE_DIR PROGRAM_DIR
set -uo pipefail
source_dir=${1:?usage: curses_depends_test.sh SOURCE_DIR PROGRAM_DIR}
program_dir=${2:?usage: curses_depends_test.sh SOURCE_DIR PROGRAM_DIR}
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
script=$source_dir/debian/curses-depends
probe=$program_dir/dvcurses_probe

# dpkg-shlibdeps reads debian/control from the folder it runs in.
if ! out=$(cd "$source_dir" && "$script" "$probe" "$program_dir/dvbullet" "$work/substvars" 2>&1); then
    fail "curses-depends failed for this build: $out"
fi
depends=$(sed -n 's/^curses:Depends=//p' "$work/substvars" 2>/dev/null)
library=$(readelf -d "$probe" | sed -n 's/.*(NEEDED).*\[\(libncursesw\.so\.[0-9]*\)\]$/\1/p')
package=$(dpkg -S "$(ldconfig -p | awk -v l="$library" '$1 == l { print $NF; exit }')" 2>/dev/null | head -1 | cut -d: -f1)
[ -n "$package" ] || fail "no package holds $library"
grep -qE "(^|, )$package \(>= [^)]+\)" <<<"$depends" || fail "curses:Depends lacks $package with a version: $depends"
grep -qE 'libc6|libstdc\+\+6' <<<"$depends" && fail "curses:Depends names more than curses: $depends"

# A program that loads an older soname than the probe links.
sed "s/$library/libncursesw.so.5/" "$program_dir/dvbullet" >"$work/dvbullet"
if out=$(cd "$source_dir" && "$script" "$probe" "$work/dvbullet" "$work/other" 2>&1); then
    fail "curses-depends accepted a program that loads libncursesw.so.5 where the probe links $library"
fi
grep -q 'libncursesw.so.5' <<<"$out" || fail "curses-depends does not name the soname loaded: $out"
[ "$failures" = 0 ] && echo "curses-depends: curses:Depends=$depends; another soname stops it"
exit $((failures > 0))
