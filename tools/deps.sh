#!/usr/bin/env bash
# Lists the Debian packages Ringhold builds, tests and plays with, and installs the missing ones.
#   tools/deps.sh          install what is missing (as root), or name it and fail (as a user)
#   tools/deps.sh --list   print the package list
set -euo pipefail

packages=(
    cmake ninja-build g++ clang pkg-config
    libsqlite3-dev sqlite3 nlohmann-json3-dev libtweeny-dev libcli11-dev libfmt-dev
    libgtest-dev libgmock-dev libbenchmark-dev libbox2d-dev
    libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libsdl2-image-dev
    fontconfig fonts-wqy-microhei xvfb xauth
)

if [[ "${1:-}" == "--list" ]]; then
    printf '%s\n' "${packages[@]}"
    exit 0
fi

# A package counts when it is installed for this machine's architecture (or for all): with a
# second architecture added (arm64 cross builds), dpkg lists one line per architecture.
native=$(dpkg --print-architecture)
missing=()
for p in "${packages[@]}"; do
    installed=$(dpkg-query -W -f='${Architecture} ${Status}\n' "$p" 2>/dev/null || true)
    grep -Eqx "($native|all) install ok installed" <<<"$installed" || missing+=("$p")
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
