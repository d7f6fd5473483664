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
# the system sees it (PREFIX/bin unless PREFIX is a package's staging tree),
# and carry the version with the date of its changelog entry. Where
# debhelper installs (DV_DEBHELPER_INSTALL=ON) it strips the programs and
# installs the copyright and changelog itself; a static build's
# (DV_STATIC=ON) load no shared library.
CheckInstalledFiles() { # PREFIX SOURCE_DIR BINDIR
    local prefix=$1 source_dir=$2 bindir=$3 program page out status file date
    local debhelper=${DV_DEBHELPER_INSTALL:-OFF}
    date=$(LC_ALL=C date -u -d "$(dpkg-parsechangelog -l "$source_dir/debian/changelog" -S Date)" '+%B %Y')
    for program in dvbullet dvconfig; do
        if [ -f "$prefix/bin/$program" ] && [ -x "$prefix/bin/$program" ]; then
            [ "$debhelper" = ON ] || CheckStripped "$prefix/bin/$program"
            # A static build's programs both run where no C library of theirs is.
            if [ "${DV_STATIC:-OFF}" = ON ] && readelf -d "$prefix/bin/$program" | grep -q '(NEEDED)'; then
                fail "$program of a static build loads shared libraries"
            fi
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
        cmp -s <(gzip -dc "$compressed") <(sed -e "s|@DVBULLET_BINDIR@|$bindir|g" -e "s|@PROJECT_VERSION@|$DV_VERSION|" \
            -e "s|@DVBULLET_DOCDIR@|${bindir%/bin}/share/doc/dvbullet|g" \
            -e "s|@DVBULLET_DATE@|$date|" "$source_dir/doc/$page.in") ||
            fail "$compressed is not doc/$page.in for $bindir, version $DV_VERSION of $date"
        gzip -dc "$compressed" | grep -q '^\.TH [A-Z]* 1 "'"$date"'" "dvbullet '"$DV_VERSION"'"' ||
            fail "$compressed is not titled with version $DV_VERSION of $date"
        grep -q '@DVBULLET_BINDIR@' "$source_dir/doc/$page.in" || fail "doc/$page.in names no program folder"
        [ -e "$prefix/share/man/man1/$page" ] && fail "$page is installed uncompressed as well"
    done
    for file in examples/crontab examples/dvbullet@.service examples/dvbullet@.timer; do
        cmp -s "$prefix/share/doc/dvbullet/$file" "$source_dir/doc/$file" || fail "share/doc/dvbullet/$file is not doc/$file"
    done
    cmp -s <(gzip -dc "$prefix/share/doc/dvbullet/README.gz" 2>/dev/null) "$source_dir/doc/README" ||
        fail "share/doc/dvbullet/README.gz is not doc/README compressed"
    if [ "$debhelper" != ON ]; then
        cmp -s "$prefix/share/doc/dvbullet/copyright" "$source_dir/debian/copyright" ||
            fail "share/doc/dvbullet/copyright is not debian/copyright"
        cmp -s <(gzip -dc "$prefix/share/doc/dvbullet/changelog.gz" 2>/dev/null) "$source_dir/debian/changelog" ||
            fail "share/doc/dvbullet/changelog.gz is not debian/changelog compressed"
    fi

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
