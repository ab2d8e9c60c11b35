#pragma once

#include "engine/core/Math.h"
#include "game/model/gamedata/LevelData.h"

#include <string>
#include <vector>

namespace Lanternfall::Levels {

// One level on the sheet.
struct SheetLevel {
    GameData::LevelData level;
    bool bonus = false;
    // The target's sprite (the theme record's TargetID of the level's character).
    std::string targetSprite;
    // The boy's walks in the level's proven solution (level positions), drawn over it; empty when none.
    std::vector<std::vector<Engine::Vector2>> walks;
};

// Draws a whole level set as one picture, a thumbnail per level in play order, with the game's own art: the
// floor and wall sprites of the first theme's tile set, the elements of the gameplay atlas, the target of
// each level's character, and the boy's walks of the level's proven solution as a line. Under each thumbnail: the
// level's id and what sets it apart (a bonus level, a tutorial, night, the clock, a gift). Night levels are shown
// darkened around the boy's and the target's lights.
class ContactSheet {
public:
    // `artFolder` holds the atlases ("tilemap_1.json", "gameplay.json", "targetImg.json"); `zoom` (1 to 6)
    // draws fewer, larger thumbnails a row. Throws IOException or FormatException when the art cannot be read
    // or the picture cannot be written.
    static void Draw(const std::vector<SheetLevel>& levels, const std::string& artFolder, const std::string& pngPath,
                     int zoom = 1);
};

} // namespace Lanternfall::Levels
