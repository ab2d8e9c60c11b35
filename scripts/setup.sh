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
  libgtest-dev libgmock-dev libbenchmark-dev libcairo2-dev libpng-dev libasound2-dev
  # The windowed end-to-end runs: an X server in memory and Mesa's OpenGL drivers (llvmpipe) for SDL's renderer.
  xvfb libgl1-mesa-dri libglx-mesa0
  # The end-to-end runs (kill-while-saving, the player sessions) read the preference database with the sqlite3
  # shell.
  sqlite3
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

# Another package installation (unattended upgrades, a software centre, a second terminal) may hold the
# package manager's locks: wait for it, up to SETUP_LOCK_TIMEOUT seconds, saying who holds them. apt-get
# install waits by itself (its lock time-out option); apt-get update does not, so it waits here first.
LOCK_TIMEOUT=${SETUP_LOCK_TIMEOUT:-600}
LOCKS=(/var/lib/dpkg/lock-frontend /var/lib/dpkg/lock /var/lib/apt/lists/lock)

# "<lock file> (process <pid>, <name>)" for the first lock held, or nothing.
lock_holder() {
  command -v lslocks >/dev/null 2>&1 || return 0
  local lock pid
  for lock in "${LOCKS[@]}"; do
    pid=$(lslocks -n -o PID,PATH 2>/dev/null | awk -v f="$lock" '$2 == f { print $1; exit }')
    if [ -n "$pid" ]; then
      echo "$lock (process $pid, $(cat "/proc/$pid/comm" 2>/dev/null || echo unknown))"
      return 0
    fi
  done
}

wait_for_package_lock() {
  local holder waited=0
  while holder=$(lock_holder) && [ -n "$holder" ]; do
    if [ "$waited" -eq 0 ]; then
      echo "setup: another package installation holds $holder; waiting up to ${LOCK_TIMEOUT}s for it to finish"
    fi
    if [ "$waited" -ge "$LOCK_TIMEOUT" ]; then
      echo "setup: $holder is still held after ${LOCK_TIMEOUT}s; let that installation finish and run this again" >&2
      exit 1
    fi
    sleep 2
    waited=$((waited + 2))
  done
  if [ "$waited" -gt 0 ]; then
    echo "setup: the package manager is free again"
  fi
}

echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
wait_for_package_lock
"${SUDO[@]}" apt-get -o DPkg::Lock::Timeout="$LOCK_TIMEOUT" update -q
wait_for_package_lock
"${SUDO[@]}" apt-get -o DPkg::Lock::Timeout="$LOCK_TIMEOUT" install -y -q --no-install-recommends "${missing[@]}"
