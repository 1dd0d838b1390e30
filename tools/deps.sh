# Sourced by ./run and ./test: installs the Debian packages the build needs, when any is missing.
# corvel_install_packages PACKAGE...
corvel_install_packages() {
    local missing=()
    local p
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [[ ${#missing[@]} -eq 0 ]] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=()
    if [[ $(id -u) -ne 0 ]]; then
        command -v sudo >/dev/null || { echo "Need root (or sudo) to install: ${missing[*]}" >&2; return 1; }
        sudo=(sudo)
    fi
    if [[ -z "${CORVEL_APT_UPDATED:-}" ]]; then
        "${sudo[@]}" apt-get update -qq || return 1
        CORVEL_APT_UPDATED=1
    fi
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# What building and running the editor needs.
CORVEL_BUILD_PACKAGES=(
    build-essential cmake ninja-build ccache pkg-config
    juce-modules-source liboscpack-dev
    libx11-dev libxext-dev libxrandr-dev libxinerama-dev libxcursor-dev libxrender-dev
    libfreetype-dev libfontconfig1-dev libpng-dev libjpeg-dev zlib1g-dev
    libasound2-dev libgl-dev libcurl4-openssl-dev
    fonts-liberation fonts-droid-fallback iproute2 util-linux
)

# What the tests need on top.
CORVEL_TEST_PACKAGES=(
    libgtest-dev libgmock-dev libbenchmark-dev
    xvfb x11-utils x11-xkb-utils xkb-data xauth xdotool
    clang libclang-rt-14-dev
)
