#!/usr/bin/env bash
# Rebuilds the art and sound generator and rewrites assets/art/ and assets/audio/ from it.
#   tools/artgen/regenerate.sh            uses build/art (configured here if it does not exist yet)
#   ARTGEN_BUILD_DIR=build/x tools/artgen/regenerate.sh
# The output is committed; the game and CI never run the generator. Review pictures (screen mock-ups and the
# atlas sheets on a backdrop) go to <build>/artgen-preview/.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${ARTGEN_BUILD_DIR:-$root/build/art}"
case "$build" in
/*) ;;
*) build="$root/$build" ;;
esac

if [[ ! -f "$build/CMakeCache.txt" ]]; then
    generator=()
    if command -v ninja >/dev/null 2>&1; then
        generator=(-G Ninja)
    fi
    cmake -S "$root" -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=Release
fi
cmake --build "$build" --target artgen -j6
"$build/tools/artgen/artgen" "$root/assets" --preview "$build/artgen-preview"
