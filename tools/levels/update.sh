#!/usr/bin/env bash
# Rebuilds the level set from its designs and proves it:
#   1. writes assets/Resources/BlueprintData/ClassicLevelData.csv and BonusLevelData.csv from
#      tools/levels/designs/classic.txt and bonus.txt;
#   2. checks both tables (the same checks as the table tests);
#   3. proves a solution of every level and stores it in tests/data/levels/solutions (a stored solution of an
#      unchanged level that still proves is kept);
#   4. draws the contact sheet, <build>/levels/contact-sheet.png, with each level's solution;
#   5. packs the shipped table archive (tools/blueprints/pack.sh).
# Commit the designs, the tables, the solutions and the archive together.
#   tools/levels/update.sh            uses build/tools (configured here if it does not exist yet)
#   LEVELS_BUILD_DIR=build/x tools/levels/update.sh
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${LEVELS_BUILD_DIR:-$root/build/tools}"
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
cmake --build "$build" --target lanternfall_levels -j6
tool="$build/tools/levels/lanternfall_levels"
cd "$root"
"$tool" build
"$tool" check
"$tool" solve --jobs "${LEVELS_JOBS:-6}"
mkdir -p "$build/levels"
"$tool" sheet --out "$build/levels/contact-sheet.png"
BLUEPRINT_BUILD_DIR="$build" "$root/tools/blueprints/pack.sh"
