#!/usr/bin/env bash
# Rewrites the "generated" section of assets/catalog.json from assets/art/index.json, assets/audio/index.json and
# the files under assets/Resources/, keeping the hand-kept "assets" section. Run it after tools/artgen/regenerate.sh
# or after adding a built-in resource; commit the result.
#   tools/catalog/update.sh              uses build/catalog (configured here if it does not exist yet)
#   CATALOG_BUILD_DIR=build/x tools/catalog/update.sh
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${CATALOG_BUILD_DIR:-$root/build/catalog}"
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
cmake --build "$build" --target lanternfall_catalog -j6
"$build/tools/catalog/lanternfall_catalog" "$root/assets"
