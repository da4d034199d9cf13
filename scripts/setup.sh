#!/bin/sh
# Installs the Debian packages the build, the game and the tests need; does nothing when all are there.
set -eu

PACKAGES="build-essential cmake pkg-config libsdl2-dev libvorbis-dev libgl-dev libgl1-mesa-dri \
libgtest-dev clang libclang-rt-14-dev xvfb xauth python3 python3-pil imagemagick libjpeg-turbo-progs zlib1g-dev"

missing=""
for package in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $package"
    fi
done
[ -z "$missing" ] && exit 0

echo "Installing:$missing"
if [ "$(id -u)" -eq 0 ]; then
    as_root=""
elif command -v sudo >/dev/null 2>&1; then
    as_root="sudo"
else
    echo "These packages are missing and neither root nor sudo is available:$missing" >&2
    exit 1
fi
export DEBIAN_FRONTEND=noninteractive
# A fresh machine may have empty package lists; refresh them when an install cannot find a package.
# shellcheck disable=SC2086
$as_root apt-get install -y --no-install-recommends $missing || {
    $as_root apt-get update
    $as_root apt-get install -y --no-install-recommends $missing
}
