#!/usr/bin/env bash
# Installs the Debian packages Vellorum needs to build, run and test.
# Idempotent: only missing packages are installed, and the package lists are
# refreshed once, right before the first install.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  libsdl2-dev
  libgles-dev libegl-dev libgl1-mesa-dri libegl-mesa0
  librsvg2-dev libcairo2-dev
  libopenal-dev libsndfile1-dev
  libpugixml-dev nlohmann-json3-dev
  libcurl4-openssl-dev
  libcpp-httplib-dev libsqlite3-dev
  libfreetype-dev fonts-play fonts-dejavu-core
  libpng-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libfmt-dev
  sox
  clang-format
  clang libclang-rt-dev
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "install-deps: installing ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
