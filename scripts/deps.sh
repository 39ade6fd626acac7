#!/usr/bin/env bash
# Installs the Debian packages the game, its tests and its benchmarks need, skipping what is
# already there. Works as root or through sudo.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config
    libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
    libgl1-mesa-dri libegl1 libegl-mesa0 libgles2
    libcurl4-openssl-dev ca-certificates libasio-dev libsecret-1-dev
    libcpp-httplib-dev libsqlite3-dev libssl-dev
    openssl
    libgtest-dev libgmock-dev libbenchmark-dev
    fonts-comic-neue fonts-dejavu-core
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
