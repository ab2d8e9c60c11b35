#pragma once

#include "game/model/blueprint/MiscParamBlueprint.h"
#include "game/model/blueprint/ShopDecorationDataBlueprint.h"
#include "game/model/blueprint/ShopThemeDataBlueprint.h"
#include "game/model/blueprint/ThemeReferentDataBlueprint.h"
#include "game/model/gamedata/LevelData.h"
#include "tools/levels/LevelGrid.h"
#include "tools/levels/LevelTable.h"

#include <set>
#include <string>
#include <vector>

namespace Lanternfall::Levels {

// The other tables a level set is checked against.
struct LevelSetTables {
    BlueprintLocal::MiscParamBlueprint misc;
    BlueprintLocal::ThemeReferentDataBlueprint referents;
    BlueprintLocal::ShopDecorationDataBlueprint decorations;
    BlueprintLocal::ShopThemeDataBlueprint themes;

    // Reads them from a folder of tables ("MiscParam.csv" ...); IOException or the reader's error otherwise.
    static LevelSetTables Load(const std::string& folder);
};

// The rules a shipped level keeps, beyond being readable: its grid is sound (LevelGrid), it has one boy and
// one target, every teleport one partner, every gate a button and every button a gate, one element per cell,
// no element that does nothing (a lever) or that the game places itself (a coin), the checkpoint only on
// tutorial levels, no thorn or gun lane on the boy's first cell, guns that face an open edge, a size that fits
// a phone held upright, a character the theme table knows, and a target the boy can walk to. A bonus level is
// a full grid with a clock whose coin reward is its number of cells, and no gift: a bonus level always counts
// as a replay, where a gift would be used up without being given.
//
// The set: classic ids run from 1 without gaps, level 1 teaches drawing, every bonus level follows a classic
// level, no level is a copy of another, every character of the theme table plays, and the gift levels hand
// out every store item that only a gift can give, while no item is left that nothing gives.
class LevelChecks {
public:
    static std::vector<std::string> Level(const GameData::LevelData& level, bool bonus, const LevelSetTables& tables);
    // Every problem of every level (prefixed with the level's name) and of the set.
    static std::vector<std::string> Set(const std::vector<TableLevel>& classic, const std::vector<TableLevel>& bonus,
                                        const LevelSetTables& tables);

    // Whether the target can be walked to, ignoring timing: through open edges, past holes and thorns, through
    // teleports and through gates once one of their buttons was reached.
    static bool Reachable(const LevelGrid& grid);
    // Whether a grid of that size, on the phone screens from 16:9 to 21:9, leaves room for the screen's bars.
    static bool FitsScreen(int width, int height);
    // The kinds of play a level uses: "hole", "thorn", "teleport", "box", "gate", "light", "gun_fire",
    // "gun_ice", "timer", "night".
    static std::set<std::string> Mechanics(const GameData::LevelData& level, const LevelGrid& grid);
    // "classic level 12", "bonus level after 12".
    static std::string Name(int id, bool bonus);
};

} // namespace Lanternfall::Levels
