#!/usr/bin/env bash
# The READMEs' recipe for a web page of the bulletin, as their cron line
# gives it: both READMEs give the same line, it runs, and the page it
# writes holds the ANSI bulletin's title and every trader row of a sample
# game, as the plain bulletin has them.
# Usage: web_page_test.sh SOURCE_DIR PROGRAM_DIR
set -uo pipefail
source_dir=${1:?usage: web_page_test.sh SOURCE_DIR PROGRAM_DIR}
program_dir=${2:?usage: web_page_test.sh SOURCE_DIR PROGRAM_DIR}
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
for tool in aha iconv; do
    command -v $tool >/dev/null || { echo "FAIL: $tool is not installed (scripts/test installs it)"; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The cron line that makes the page, from each README.
cron_line() { grep -E '^ *[0-9]+ [0-9]+ \* \* \* iconv .*\| aha ' "$1" | sed 's/^ *//; s/^`//; s/`$//' | head -1; }
line=$(cron_line "$source_dir/doc/README")
[ -n "$line" ] || { echo "FAIL: doc/README has no cron line that makes the web page"; exit 1; }
[ "$(cron_line "$source_dir/README.md")" = "$line" ] || fail "README.md does not give doc/README's cron line: $line"
recipe='iconv -f CP437 -t UTF-8 DREVIK.ANS | aha --black > drevik.html'
for readme in doc/README README.md; do
    grep -qF "$recipe" "$source_dir/$readme" || fail "$readme does not give the recipe: $recipe"
done

# A sample game's bulletins where the README's paths have them.
mkdir -p "$work/game" "$work/text" "$work/www"
"$program_dir/dvsample" "$work/game" >/dev/null
ln -s "$program_dir/dvbullet" "$work/game/dvbullet"
"$program_dir/dvconfig" "$work/game" "$work/game/" "$work/text/DREVIK.ASC" "$work/text/DREVIK.ANS" >/dev/null
"$work/game/dvbullet" MAKE </dev/null || { echo "FAIL: the sample game's bulletins were not made"; exit 1; }

command=$(cut -d' ' -f6- <<<"$line")
command=${command//\/srv\/bbs\/text/$work/text}
command=${command//\/var\/www\/html/$work/www}
(cd "$work" && sh -c "$command") || fail "the cron line's command failed: $command"
page=$work/www/drevik.html
[ -s "$page" ] || { echo "FAIL: the cron line wrote no page"; exit 1; }
[ -e "$page.new" ] && fail "the page's new copy is left beside it"

# The page's text, without its tags and with HTML's escapes undone, and the
# plain bulletin's lines in UTF-8; both without CRs and trailing blanks.
text=$(sed -n '/<pre>/,/<\/pre>/p' "$page" | sed 's/<[^>]*>//g; s/&lt;/</g; s/&gt;/>/g; s/&quot;/"/g; s/&#39;/'"'"'/g; s/&amp;/\&/g' |
    tr -d '\r' | sed 's/ *$//')
plain=$(iconv -f CP437 -t UTF-8 "$work/text/DREVIK.ASC" | tr -d '\r' | sed 's/ *$//')
title=$(grep -m1 'Drevik Trader Statistics : ' <<<"$plain" | sed 's/^ *//')
[ -n "$title" ] || fail "the plain bulletin has no title"
grep -qF "$title" <<<"$text" || fail "the page lacks the title: $title"
# The trader rows: from the rule under the headings to the blank line.
rows=$(awk '/^--- -/ { on = 1; next } on && /^ *$/ { exit } on' <<<"$plain")
[ "$(wc -l <<<"$rows")" -ge 20 ] || fail "the sample game has too few trader rows: $rows"
while IFS= read -r row; do
    grep -qxF -- "$row" <<<"$text" || fail "the page lacks the row: $row"
done <<<"$rows"
[ "$failures" = 0 ] && echo "web page: the cron line's page holds the title and all $(wc -l <<<"$rows") trader rows"
exit $((failures > 0))
