#pragma once

#include "game/model/localdata/GameMode.h"
#include "game/model/localdata/ModeLocalData.h"

namespace GameData {

// Classic progress. Its mode is written as "GameMode" 0 and ignored when read: it is always Classic.
struct ClassicModeLocalData : ModeLocalData {
    GameData::GameMode GameMode() const { return GameData::GameMode::Classic; }

    bool operator==(const ClassicModeLocalData&) const = default;

    template <class M> static void JsonMembers(M& m)
    {
        ModeLocalData::JsonMembers(m);
        m.WriteOnly("GameMode", [](const ClassicModeLocalData& data) { return data.GameMode(); });
    }
};

} // namespace GameData
