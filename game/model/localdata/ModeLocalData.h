#pragma once

namespace GameData {

// Progress in one mode.
struct ModeLocalData {
    // The highest unlocked classic level.
    int MaxUnlockLevel = 1;
    // The gift progress bar: the last gift level below the frontier and the first at or above it.
    int LastLevelContainGift = 0;
    int NearestAheadLevelContainGift = 0;

    bool operator==(const ModeLocalData&) const = default;

    template <class M> static void JsonMembers(M& m)
    {
        m.Member("MaxUnlockLevel", &ModeLocalData::MaxUnlockLevel)
            .Member("LastLevelContainGift", &ModeLocalData::LastLevelContainGift)
            .Member("NearestAheadLevelContainGift", &ModeLocalData::NearestAheadLevelContainGift);
    }
};

} // namespace GameData
