# Installs the Debian packages the build and tests need when they are
# missing (as root), or names them (otherwise).
DV_PACKAGES=(cmake g++ pkg-config libncurses-dev libgtest-dev tmux groff ncurses-base ncurses-bin dpkg-dev file lintian)
# The terminal types the terminal tests draw on.
DV_TERMINAL_TYPES=(tmux-256color screen xterm linux)

MissingPackages() {
    local p missing=()
    for p in "${DV_PACKAGES[@]}" "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    echo "${missing[@]:-}"
}

EnsurePackages() {
    local missing
    missing=$(MissingPackages "$@")
    [ -z "$missing" ] && return 0
    if [ "$(id -u)" = 0 ] && command -v apt-get >/dev/null; then
        echo "installing: $missing"
        apt-get update -qq
        DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $missing >/dev/null
    else
        echo "missing Debian packages: $missing (install them, e.g. sudo apt-get install $missing)" >&2
        exit 1
    fi
}

MissingTerminalTypes() {
    local t missing=()
    for t in "${DV_TERMINAL_TYPES[@]}"; do
        infocmp "$t" >/dev/null 2>&1 || missing+=("$t")
    done
    echo "${missing[@]:-}"
}

# ncurses-base holds these descriptions on a current Debian; older releases
# keep tmux-256color in ncurses-term.
EnsureTerminalTypes() {
    [ -z "$(MissingTerminalTypes)" ] && return 0
    EnsurePackages ncurses-term
    local missing
    missing=$(MissingTerminalTypes)
    if [ -n "$missing" ]; then
        echo "no terminfo description for: $missing (the terminal tests need them)" >&2
        exit 1
    fi
}

# The packages a stage of its own needs (scripts/cross, scripts/windows),
# installed as root; without them the stage says why it cannot run (through
# the caller's Say) and gives 1, so the run goes on without it.
EnsureStagePackages() {
    local missing
    missing=$(MissingPackages "$@")
    [ -z "$missing" ] && return 0
    if [ "$(id -u)" != 0 ] || ! command -v apt-get >/dev/null; then
        Say "skipped: missing Debian packages: $missing (installed by this script as root)"
        return 1
    fi
    if ! (EnsurePackages $missing); then
        Say "skipped: could not install $missing"
        return 1
    fi
}
