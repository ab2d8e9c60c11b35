#!/usr/bin/env bash
# Installs the Debian packages Lanternfall builds with, when any is missing.
# Safe to run again: an already set-up machine installs nothing.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libbox2d-dev nlohmann-json3-dev libzip-dev libssl-dev libsqlite3-dev
  libcurl4-openssl-dev libcpp-httplib-dev libboost-dev libmsgpack-cxx-dev
  libspdlog-dev libfmt-dev fonts-dejavu-core
  libgtest-dev libgmock-dev libbenchmark-dev libcairo2-dev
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

SUDO=()
if [ "$(id -u)" -ne 0 ]; then
  SUDO=(sudo)
fi
echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${SUDO[@]}" apt-get update -q
"${SUDO[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
