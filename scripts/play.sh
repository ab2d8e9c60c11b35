#!/usr/bin/env bash
# Sets up a Debian machine, builds the game in release mode and starts it.
# Extra arguments go to the game (e.g. --headless --frames 120 --screenshot shot.png).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release --target lanternfall
exec build/release/app/lanternfall "$@"
