#!/usr/bin/env bash
# The example service and timer, as an instance for a game folder: systemd
# finds nothing wrong with them (their manual page included), and the
# service's exposure, as systemd rates it without booting, is at most 2.0
# ("OK"; the unhardened service rated 9.2, "UNSAFE").
# Usage: systemd_unit_test.sh SOURCE_DIR PROGRAM_DIR
set -uo pipefail
source_dir=${1:?usage: systemd_unit_test.sh SOURCE_DIR PROGRAM_DIR}
program_dir=${2:?usage: systemd_unit_test.sh SOURCE_DIR PROGRAM_DIR}
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
for tool in systemd-analyze systemd-escape man; do
    command -v $tool >/dev/null || { echo "FAIL: $tool is not installed (scripts/test installs it)"; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The game's folder with its link to the program, as ExecStart= finds it.
mkdir -p "$work/srv/bbs/doors/drevik" "$work/units" "$work/man/man1"
ln -s "$program_dir/dvbullet" "$work/srv/bbs/doors/drevik/dvbullet"
instance=$(systemd-escape --path "$work/srv/bbs/doors/drevik")
for unit in service timer; do
    cp "$source_dir/doc/examples/dvbullet@.$unit" "$work/units/dvbullet@$instance.$unit"
done
# Documentation=man:dvbullet(1) is looked up with man.
ln -s "$program_dir/man/dvbullet.1.gz" "$work/man/man1/"
service=$work/units/dvbullet@$instance.service

if ! out=$(cd "$work/units" && MANPATH=$work/man systemd-analyze verify "$service" "${service%.service}.timer" 2>&1); then
    fail "systemd-analyze verify:"$'\n'"$out"
fi
if ! out=$(systemd-analyze security --offline=true --threshold=20 "$service" 2>&1); then
    fail "the service is exposed more than 2.0:"$'\n'"$(grep -E '✗|Overall' <<<"$out")"
fi
[ "$failures" = 0 ] && echo "systemd units: verified; $(grep -o 'Overall exposure level.*' <<<"$out")"
exit $((failures > 0))
