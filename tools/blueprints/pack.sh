#!/usr/bin/env bash
# Packs the game's tables (assets/Resources/BlueprintData/*.csv) into the table archive that ships with the
# game, assets/StreamingAssets/Blueprints_v1.0.zip, which every start copies to the device. Run it after
# changing a table: test_game_model_tableloader fails while the archive and the tables differ.
#   tools/blueprints/pack.sh            uses build/tools (configured here if it does not exist yet)
#   BLUEPRINT_BUILD_DIR=build/x tools/blueprints/pack.sh
set -euo pipefail
export TZ=UTC

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${BLUEPRINT_BUILD_DIR:-$root/build/tools}"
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
cmake --build "$build" --target blueprint_pack -j6
mkdir -p "$root/assets/StreamingAssets"
"$build/tools/blueprints/blueprint_pack" "$root/assets/Resources/BlueprintData" \
    "$root/assets/StreamingAssets/Blueprints_v1.0.zip"
