#!/usr/bin/env bash
# Lists the Debian packages Ringhold builds, tests and plays with, and installs the missing ones.
#   tools/deps.sh          install what is missing (as root), or name it and fail (as a user)
#   tools/deps.sh --list   print the package list
#   tools/deps.sh --arm64  the same for the arm64 cross build: the cross compiler, qemu, and the
#                          arm64 libraries (Debian multiarch; adds the arm64 architecture to dpkg)
#   tools/deps.sh --web    the same for the browser build's packages, --web-test for its tests'
#                          (--list-web prints both)
set -euo pipefail

packages=(
    cmake ninja-build g++ clang pkg-config
    libsqlite3-dev sqlite3 nlohmann-json3-dev libtweeny-dev libcli11-dev libfmt-dev
    libgtest-dev libgmock-dev libbenchmark-dev libbox2d-dev
    libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libsdl2-image-dev
    fontconfig fonts-wqy-microhei xvfb xauth
    python3-matplotlib
)

# libFuzzer comes with clang's runtime libraries.
packages+=(libclang-rt-dev)

if [[ "${1:-}" == "--arm64" ]]; then
    packages=(g++-aarch64-linux-gnu qemu-user-static googletest libsqlite3-dev:arm64 nlohmann-json3-dev libcli11-dev libfmt-dev libtweeny-dev)
    if [[ $(id -u) -eq 0 ]] && ! dpkg --print-foreign-architectures | grep -qx arm64; then
        dpkg --add-architecture arm64
        apt-get update -qq
    fi
fi

# The browser build (./run.sh web) and its tests (./run.sh test --web), installed only for them:
# Emscripten and Chromium are large. tcl makes SQLite's single-file source; fonttools cuts the font.
web_packages=(emscripten node-acorn nodejs fonttools tcl xz-utils)
web_test_packages=(chromium)

case "${1:-}" in
    --list) printf '%s\n' "${packages[@]}"; exit 0 ;;
    --list-web) printf '%s\n' "${web_packages[@]}" "${web_test_packages[@]}"; exit 0 ;;
    --web) packages=("${web_packages[@]}") ;;
    --web-test) packages=("${web_test_packages[@]}") ;;
esac

# Installed for this machine's architecture (or for all): with a second architecture added (arm64
# cross builds), dpkg lists one line per architecture. NAME:arm64 asks for that one.
native=$(dpkg --print-architecture)
installed() {
    local name=${1%%:*} want=${1#*:}
    [[ "$want" == "$1" ]] && want=$native
    dpkg-query -W -f='${Architecture} ${Status}\n' "$name" 2>/dev/null |
        grep -Eq "^($want|all) install ok installed$"
}
missing=()
for p in "${packages[@]}"; do
    installed "$p" || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

if [[ $(id -u) -ne 0 ]]; then
    echo "Ringhold needs these Debian packages, which are not installed:" >&2
    printf '  %s\n' "${missing[@]}" >&2
    echo "Install them as root:  apt-get update && apt-get install -y ${missing[*]}" >&2
    exit 1
fi

echo "Installing ${#missing[@]} Debian packages: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y --no-install-recommends "${missing[@]}"
