# Shared by the scripts beside it: goes to the repository root and offers the set-up steps.
set -euo pipefail
caller_directory=$PWD
cd "$(dirname "$(readlink -f "${BASH_SOURCE[0]}")")/.."

fail() {
    echo "$(basename "$0"): $*" >&2
    exit 1
}

install_missing_packages() {
    local system missing=() package as_root=()
    system=$(. /etc/os-release 2>/dev/null && echo "${ID:-} ${VERSION_ID:-}") || true
    [ "$system" = "debian 12" ] || fail "this script needs Debian 12, but this is ${system:-$(uname -s)}." \
        "Install the equivalents of scripts/packages.txt and run 'cmake --preset release' by hand."

    for package in $(sed 's/#.*//' scripts/packages.txt); do
        dpkg-query -W -f '${db:Status-Status}\n' "$package" 2>/dev/null | grep -qx installed || missing+=("$package")
    done
    [ ${#missing[@]} -gt 0 ] || return 0

    echo "Installing: ${missing[*]}"
    if [ "$(id -u)" != 0 ]; then
        command -v sudo >/dev/null || fail "packages are missing and there is no sudo; run scripts/install-packages as root."
        as_root=(sudo)
    fi
    "${as_root[@]}" scripts/install-packages "${missing[@]}"
}

# configure <preset>
configure() {
    [ "${CI:-}" != true ] || set -- "$1" -DBRENVOX_WERROR=ON
    [ $# = 1 ] && [ -f "build/$1/build.ninja" ] || cmake --preset "$@" --log-level=WARNING >/dev/null
}

# build <preset> [target...]
build() {
    configure "$1"
    # Keep the compiler's cache in the clone, unless the user already has one.
    [ -d "${XDG_CACHE_HOME:-$HOME/.cache}/ccache" ] || export CCACHE_DIR=${CCACHE_DIR:-$PWD/build/ccache}
    ninja -C "build/$1" -j "${JOBS:-$(nproc)}" "${@:2}"
}
