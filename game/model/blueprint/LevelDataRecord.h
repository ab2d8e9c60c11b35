#pragma once

#include "engine/core/Math.h"
#include "framework/blueprint/types/RecordMembers.h"

#include <string>

namespace BlueprintLocal {

// One level row of "ClassicLevelData" or "BonusLevelData".
struct LevelDataRecord {
    int LevelID = 0;
    // Columns and rows of the grid ("x,y" in one cell).
    Engine::Vector2 LevelSize;
    // A night level: the boy and the target carry lights.
    bool IsNight = false;
    // JSON: the cells, [{"flags": [top, down, left, right], "xPos": x, "yPos": y}, ...].
    std::string TileData;
    // JSON: the elements, [{"elementID": template key, "xPos": x, "yPos": y}, ...].
    std::string ElementData;
    // The gift item type of the level, "Decoration" or "Theme"; empty or blank means no gift.
    std::string LevelRewardType;
    // Coins for winning the level (on a bonus level: the number of coins on it).
    int CoinReward = 0;
    // Seconds of the level clock; 0 or less means no clock.
    int Timer = 0;
    // The level shows tutorial hints when played at the frontier.
    bool Tutorial = false;
    // The boy's skin id, also the key of the target's theme record.
    std::string Character;

    static void Describe(Kelvane::Scripts::BlueprintFlow::TypeConversion::RecordMembers<LevelDataRecord>& m)
    {
        m.Field("LevelID", &LevelDataRecord::LevelID)
            .Field("LevelSize", &LevelDataRecord::LevelSize)
            .Field("IsNight", &LevelDataRecord::IsNight)
            .Field("TileData", &LevelDataRecord::TileData)
            .Field("ElementData", &LevelDataRecord::ElementData)
            .Field("LevelRewardType", &LevelDataRecord::LevelRewardType)
            .Field("CoinReward", &LevelDataRecord::CoinReward)
            .Field("Timer", &LevelDataRecord::Timer)
            .Field("Tutorial", &LevelDataRecord::Tutorial)
            .Field("Character", &LevelDataRecord::Character);
    }
};

} // namespace BlueprintLocal
