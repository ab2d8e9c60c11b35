#pragma once

#include <string>

namespace UI::Screen {

// One level tile of the level-select screen.
struct TileLevelData {
    int levelID = 0;
    // The level record's LevelRewardType; blank means the level has no gift.
    std::string levelRewardType;
};

} // namespace UI::Screen
