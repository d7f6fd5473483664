# Installs the Debian packages the build and tests need when they are
# missing (as root), or names them (otherwise).
DV_PACKAGES=(cmake g++ pkg-config libncurses-dev libgtest-dev tmux groff)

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
