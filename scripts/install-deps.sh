#!/bin/sh
# Installs the Debian packages the game, its tools and its tests need.
# Idempotent: packages already present are left alone, so a second run is quick.
set -eu

PACKAGES="
  cmake make g++ pkg-config git
  libsdl2-dev libx11-dev libxrandr-dev libgl-dev libglu1-mesa-dev libegl-dev libgl1-mesa-dri libegl-mesa0
  libopenal-dev libsndfile1-dev libopenmpt-dev
  lib3ds-dev libminizip-dev zlib1g-dev libpng-dev libjpeg-dev
  liblua5.2-dev libluabind-dev
  libfreetype-dev fonts-dejavu-core
  libcurl4-openssl-dev libcpp-httplib-dev libsqlite3-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdotool sox zip unzip xfonts-base
  clang libclang-rt-14-dev python3
  file dpkg-dev desktop-file-utils appstream lintian
"

missing=""
for p in $PACKAGES; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
done

if [ -z "$missing" ]; then
  exit 0
fi

echo "install-deps: installing$missing"
SUDO=""
if [ "$(id -u)" != "0" ]; then
  if command -v sudo >/dev/null 2>&1; then
    SUDO="sudo"
  else
    echo "install-deps: need root or sudo to install:$missing" >&2
    exit 1
  fi
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq || true
# shellcheck disable=SC2086
$SUDO apt-get install -y -qq --no-install-recommends $missing
