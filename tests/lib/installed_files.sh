# What an installed tree must hold, checked the same for an install into a
# prefix and for the Debian package unpacked: sourced by the tests.
failures=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# A stripped executable keeps no symbol table and no debugging information.
CheckStripped() { # FILE
    local sections
    sections=$(readelf -S --wide "$1" 2>/dev/null) || { fail "$1 is no executable readelf can read"; return; }
    grep -qE '\.(symtab|debug_[a-z]+) ' <<<"$sections" && fail "$1 is not stripped"
}

# The files under PREFIX (bin, share) and their contents; the programs run.
# The manual pages name BINDIR, the folder the programs are installed in as
# the system sees it (PREFIX/bin unless PREFIX is a package's staging tree).
CheckInstalledFiles() { # PREFIX SOURCE_DIR BINDIR
    local prefix=$1 source_dir=$2 bindir=$3 program page out status file
    for program in dvbullet dvconfig; do
        if [ -f "$prefix/bin/$program" ] && [ -x "$prefix/bin/$program" ]; then
            CheckStripped "$prefix/bin/$program"
        else
            fail "no executable $prefix/bin/$program"
        fi
    done
    for page in dvbullet.1 dvconfig.1; do
        local compressed=$prefix/share/man/man1/$page.gz
        if [ ! -f "$compressed" ]; then
            fail "no manual page $compressed"
            continue
        fi
        gzip -t "$compressed" 2>/dev/null || fail "$compressed is not compressed with gzip"
        cmp -s <(gzip -dc "$compressed") <(sed "s|@DVBULLET_BINDIR@|$bindir|g" "$source_dir/doc/$page.in") ||
            fail "$compressed is not doc/$page.in for $bindir"
        grep -q '@DVBULLET_BINDIR@' "$source_dir/doc/$page.in" || fail "doc/$page.in names no program folder"
        [ -e "$prefix/share/man/man1/$page" ] && fail "$page is installed uncompressed as well"
    done
    for file in README copyright examples/crontab examples/dvbullet@.service examples/dvbullet@.timer; do
        cmp -s "$prefix/share/doc/dvbullet/$file" "$source_dir/doc/$file" || fail "share/doc/dvbullet/$file is not doc/$file"
    done
    gzip -dc "$prefix/share/doc/dvbullet/changelog.gz" 2>/dev/null | head -1 | grep -qx "dvbullet ($DV_VERSION) unstable; urgency=medium" ||
        fail "share/doc/dvbullet/changelog.gz does not begin with the entry of version $DV_VERSION"

    # With no keyword the program shows its help screen; without a terminal
    # that ends at once with exit code 0.
    if [ -x "$prefix/bin/dvbullet" ]; then
        out=$(timeout 20 "$prefix/bin/dvbullet" </dev/null 2>&1)
        status=$?
        [ "$status" = 0 ] || fail "installed dvbullet ended with $status: $out"
        grep -q "Drevik Bulletin Generator v $DV_VERSION (Help)" <<<"$out" || fail "installed dvbullet shows no help of version $DV_VERSION"
    fi
    if [ -x "$prefix/bin/dvconfig" ]; then
        out=$(timeout 20 "$prefix/bin/dvconfig" --version </dev/null 2>&1)
        [ "$out" = "dvconfig $DV_VERSION" ] || fail "installed dvconfig --version says: $out"
    fi
}
