#!/usr/bin/env bash
# Both manual pages render without a warning and fit an 80-column terminal;
# the program's page tells the same exit codes and cron line as the README.
# Usage: manual_test.sh SOURCE_DIR
set -uo pipefail
source_dir=${1:?usage: manual_test.sh SOURCE_DIR}
readme=$source_dir/README.md
failures=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

command -v groff >/dev/null || { echo "FAIL: groff is not installed (scripts/test installs it)"; exit 1; }
# The pages as an install into /usr/local makes them.
for name in dvbullet.1 dvconfig.1; do
    template=$source_dir/doc/$name.in
    [ -f "$template" ] || { echo "FAIL: no manual page at $template"; exit 1; }
    # The longest month a date can name, for the footer's width.
    sed -e 's|@DVBULLET_BINDIR@|/usr/local/bin|g' -e 's|@PROJECT_VERSION@|1.20|' -e 's|@DVBULLET_DATE@|September 2027|' \
        -e 's|@DVBULLET_DOCDIR@|/usr/local/share/doc/dvbullet|g' \
        "$template" >"$work/$name"
done
page=$work/dvbullet.1
for each in "$page" "$work/dvconfig.1"; do

    warnings=$(groff -man -ww -Tutf8 -z "$each" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "groff warns about $each:"$'\n'"$warnings"

    # man sets a line length of 78 for an 80-column terminal; lines that are
    # not filled (examples) may run on, but not past the terminal's edge.
    wide=$(groff -man -Tascii -rLL=78n -P-cbou "$each" 2>/dev/null | awk 'length($0) > 80 { print NR ": " $0 }')
    [ -z "$wide" ] || fail "lines of $each wider than 80 columns:"$'\n'"$wide"
done

# Every exit code of the README's table is told in the page's EXIT STATUS.
exit_section=$(sed -n '/^\.SH EXIT STATUS/,/^\.SH /p' "$page")
codes=$(grep -E '^\| [0-9]' "$readme" | cut -d'|' -f2 | tr -c '0-9\n' ' ')
[ -n "$codes" ] || fail "no exit codes found in the README's table"
for code in $codes; do
    grep -qE "^\.BR? $code( |$)|^\.BR? [0-9]+ \", \" $code$" <<<"$exit_section" \
        || fail "exit code $code of the README is not in the page's EXIT STATUS"
done

cron_line='15 4 * * * /srv/bbs/doors/drevik/dvbullet MAKE'
grep -qxF "$cron_line" "$page" || fail "the page lacks the cron line: $cron_line"
grep -qxF "$cron_line" "$readme" || fail "the README lacks the cron line: $cron_line"

[ "$failures" = 0 ] && echo "manual pages: all checks passed"
exit $((failures > 0))
