# Shared by run.sh and test.sh: installs what is missing from Debian's
# packages and builds the project. Safe to run again: nothing is installed or
# configured twice.

BUILD_DIR=${TESSIVA_BUILD_DIR:-build}

BUILD_PACKAGES=(
    build-essential cmake ninja-build pkg-config ca-certificates python3
    juce-modules-source libasound2-dev libfreetype-dev libgtk-3-dev
    libx11-dev libxext-dev libxinerama-dev libxrandr-dev libxcursor-dev
    libwebkit2gtk-4.1-dev libfftw3-dev libssl-dev libsecret-1-dev fonts-dejavu-core
    googletest libgtest-dev libbenchmark-dev
)

TEST_PACKAGES=(
    xvfb xauth x11-utils procps chromium libebur128-dev clang libclang-rt-14-dev python3-pytest
    dbus-daemon gnome-keyring
)

as_root() {
    if [ "$(id -u)" -eq 0 ]; then
        "$@"
    elif command -v sudo >/dev/null 2>&1; then
        sudo "$@"
    else
        echo "Installing packages needs root: run this as root or install sudo." >&2
        exit 1
    fi
}

missing_packages() {
    local pkg
    for pkg in "$@"; do
        dpkg-query -W -f='${Status}\n' "$pkg" 2>/dev/null | grep -q '^install ok installed$' || echo "$pkg"
    done
}

ensure_packages() {
    local missing
    missing=$(missing_packages "$@")
    # Debian's nodejs brings npm as a separate package; a Node.js from
    # elsewhere already carries its own npm and must not be replaced.
    if ! command -v node >/dev/null 2>&1; then
        missing="$missing nodejs npm"
    fi
    if [ -n "${missing// /}" ]; then
        echo "Installing:" $missing
        as_root env DEBIAN_FRONTEND=noninteractive apt-get update -q
        # shellcheck disable=SC2086
        as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends $missing
    fi
}

ensure_web_packages() {
    if [ -f web/package-lock.json ]; then
        if [ ! -d web/node_modules ] || [ web/package-lock.json -nt web/node_modules/.package-lock.json ]; then
            (cd web && npm ci --no-audit --no-fund)
        fi
    fi
}

configure_and_build() {
    if [ ! -f "$BUILD_DIR/build.ninja" ]; then
        cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
    fi
    cmake --build "$BUILD_DIR" "$@"
}
