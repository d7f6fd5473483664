# The Windows package as a sysop gets it: made with `cpack -G ZIP` in the
# Windows build, looked at, unpacked on wine's drive C: and set up by the
# commands of its README.TXT, typed as the README gives them. For
# scripts/windows, which defines Say and sets `build`, `work` and `native`.

# The README's commands: its lines "    C:\> COMMAND", without the prompt.
ReadmeCommands() {
    sed -n 's/\r$//; s/^    C:\\> //p' "$1"
}

# The zip holds the two programs, stripped, the licence and a README whose
# every line ends in CR LF.
CheckPackageContents() {
    local zip=$1 unpacked=$2 name
    for name in dvbullet.exe dvconfig.exe LICENSE README.TXT; do
        [ -f "$unpacked/$name" ] || { Say "$zip holds no $name"; return 1; }
    done
    for name in dvbullet.exe dvconfig.exe; do
        if x86_64-w64-mingw32-objdump -h "$unpacked/$name" | grep -q '\.debug_'; then
            Say "$name in $zip is not stripped"
            return 1
        fi
    done
    if grep -qv $'\r$' "$unpacked/README.TXT"; then
        Say "README.TXT in $zip has lines that do not end in CR LF"
        return 1
    fi
}

# One README command on wine, as cmd runs it from the system folder a task
# starts in. Wine has no tar: the unpack is done here, as tar would do it.
# Wine's schtasks makes no task from /tr: the task's action is then run as
# the Task Scheduler would run it.
FollowCommand() {
    local line=$1 zip=$2 drive_c=$3 action
    case $line in
        "tar -xf "*)
            mkdir -p "$drive_c/BBS/DOORS/DREVIK"
            (cd "$drive_c/BBS/DOORS/DREVIK" && cmake -E tar xf "$zip")
            return
            ;;
        "schtasks "*)
            RunOnWine "$work/readme.log" cmd /c "$line" && return
            action=$(printf '%s' "$line" | sed -n 's/.* \/tr "\(.*\)"$/\1/p')
            Say "wine's schtasks makes no task of the README's line; its action runs as the task would"
            line=$action
            ;;
    esac
    (cd "$drive_c/windows/system32" && RunOnWine "$work/readme.log" cmd /c "$line")
}

FollowWindowsReadme() {
    local drive_c=$WINEPREFIX/drive_c zip line status
    (cd "$build" && cpack -G ZIP >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; return 1; }
    zip=$(ls "$PWD/$build"/dvbullet-*-win64.zip)
    mkdir -p "$work/unpacked"
    (cd "$work/unpacked" && cmake -E tar xf "$zip")
    CheckPackageContents "$zip" "$work/unpacked" || return 1
    rm -rf "$drive_c/BBS"
    # The game in the door's folder, as the README has it.
    "$native/dvsample" "$drive_c/BBS/DOORS/DREVIK" >/dev/null
    while IFS= read -r line; do
        status=0
        FollowCommand "$line" "$zip" "$drive_c" || status=$?
        if [ "$status" != 0 ]; then
            cat "$work/readme.log"
            Say "the README's command ended $status: $line"
            return 1
        fi
    done < <(ReadmeCommands "$work/unpacked/README.TXT")
    for line in TEXT/DREVIK.ASC TEXT/DREVIK.ANS DOORS/DREVIK/DVBULLET.CFG; do
        [ -s "$drive_c/BBS/$line" ] || { Say "the README's commands made no C:\\BBS\\$line"; return 1; }
    done
    if [ -s "$drive_c/BBS/LOGS/dvbullet.log" ]; then
        cat "$drive_c/BBS/LOGS/dvbullet.log"
        Say "the task's log is not empty after a good run"
        return 1
    fi
    Say "the zip's README followed under wine: $(ReadmeCommands "$work/unpacked/README.TXT" | wc -l) commands, both bulletins made"
}
