# Installs the Debian packages the build and tests need when they are
# missing (as root), or names them (otherwise). Every apt-get waits for
# another one's dpkg lock (up to ten minutes) rather than fail on it.
DV_PACKAGES=(cmake g++ pkg-config libncurses-dev libgtest-dev libgmock-dev tmux groff ncurses-base ncurses-bin
    dpkg-dev file lintian systemd man-db aha)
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
        apt-get -o DPkg::Lock::Timeout=600 update -qq
        DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install -y -qq \
            ${DV_APT_INSTALL_OPTIONS:-} $missing >/dev/null
    else
        echo "missing Debian packages: $missing (install them as root: apt-get install $missing)" >&2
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

# A stage of its own (scripts/cross, scripts/windows) that cannot run here
# says why through the caller's Say. Outside CI it is skipped: exit code 77,
# which scripts/test lists as skipped. Under CI (CI=true) no stage may
# disappear from a green run: it fails, exit code 1.
readonly DV_SKIPPED=77
SkipStage() { # REASON
    if [ "${CI:-}" = true ]; then
        Say "failed: $1 (under CI every stage must run)"
        exit 1
    fi
    Say "skipped: $1"
    exit $DV_SKIPPED
}

# The packages a stage of its own needs, installed as root; without them
# the stage cannot run (SkipStage). Only what is named: once scripts/cross
# has added arm64 and armhf to dpkg, wine's recommended wine32 would come
# as wine32:armhf, whose loader the wine command then prefers and cannot
# start.
EnsureStagePackages() {
    local missing
    missing=$(MissingPackages "$@")
    [ -z "$missing" ] && return 0
    if [ "$(id -u)" != 0 ] || ! command -v apt-get >/dev/null; then
        SkipStage "missing Debian packages: $missing (installed by this script as root)"
    fi
    if ! (DV_APT_INSTALL_OPTIONS=--no-install-recommends EnsurePackages $missing); then
        SkipStage "could not install $missing"
    fi
}
