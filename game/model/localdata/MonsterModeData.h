#pragma once

#include "game/model/localdata/GameMode.h"
#include "game/model/localdata/ModeLocalData.h"

namespace GameData {

// Progress in the monster mode, which the game never plays; nothing holds one.
struct MonsterModeData : ModeLocalData {
    GameData::GameMode GameMode() const { return GameData::GameMode::Monster; }

    bool operator==(const MonsterModeData&) const = default;

    template <class M> static void JsonMembers(M& m)
    {
        ModeLocalData::JsonMembers(m);
        m.WriteOnly("GameMode", [](const MonsterModeData& data) { return data.GameMode(); });
    }
};

} // namespace GameData
