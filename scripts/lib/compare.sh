# The bulletins of another host's build compared with the native build's:
# the same sample games made by both, at a fixed clock, must give the same
# files byte for byte. For scripts/cross and scripts/windows, which define
# Say and set `work` (a scratch folder) and `native` (the native build).

# Sample games of every kind: default, the largest seed with every trader
# slot in use, version 1.03, no traders, no bank file.
readonly games=(
    ""
    "--seed 4294967295 --traders 148 --version 1"
    "--seed 7 --traders 0"
    "--seed 42 --traders 5 --no-bank"
    "--seed 2024 --traders 148"
)
readonly fixed_clock="2024-02-29 23:59:58"

# The native build's tool $1, with the other arguments.
NativeTool() { "$native/$1" "${@:2}"; }

# A path of this machine as the tools take it: as it is.
AsIs() { printf '%s' "$1"; }

# Writes game $2 and its bulletins into $1: `$3 TOOL ARGS...` runs a tool,
# `$4 PATH` names a path in the form the tools take.
MakeGame() {
    local dir=$1 args=$2 tool=$3 name=$4
    mkdir -p "$dir"
    # shellcheck disable=SC2086  # the game's options are words
    $tool dvsample $args "$($name "$dir/game")" >/dev/null
    # A game without a bank file is a problem dvconfig names (exit 1); the
    # configuration is written all the same.
    $tool dvconfig "$($name "$dir/DVBULLET.CFG")" "$($name "$dir/game")" "$($name "$dir/BULLETIN.TXT")" \
        "$($name "$dir/BULLETIN.ANS")" 2>/dev/null || [ $? = 1 ]
    $tool dvfixedclock "$fixed_clock" "$($name "$dir/dvbullet")" MAKE </dev/null
}

# Makes every game natively and as `$2` and `$3` (MakeGame's) make them, in
# $work/native and $work/$1, and compares all they wrote.
CompareBulletins() {
    local label=$1 tool=$2 name=$3 i file differ=0
    for i in "${!games[@]}"; do
        MakeGame "$work/native/$i" "${games[$i]}" NativeTool AsIs
        MakeGame "$work/$label/$i" "${games[$i]}" "$tool" "$name"
        for file in game/{DREVIK.OVR,DREVIK.EXE,DVDATA.DAT,SHIPFILE.DAT,ZADUVIVE.DAT} BULLETIN.{TXT,ANS}; do
            # A game without a bank file has none on either side.
            [ -e "$work/native/$i/$file" ] || [ -e "$work/$label/$i/$file" ] || continue
            if ! cmp "$work/native/$i/$file" "$work/$label/$i/$file"; then
                Say "differs from the native build: $file of game '${games[$i]}'"
                differ=1
            fi
        done
    done
    [ $differ = 0 ] && Say "both bulletins of ${#games[@]} sample games are the native build's, byte for byte"
    return $differ
}
