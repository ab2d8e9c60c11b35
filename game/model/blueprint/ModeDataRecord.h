#pragma once

#include "framework/blueprint/types/RecordMembers.h"

namespace BlueprintLocal {

// One play mode of the mode chooser.
struct ModeDataRecord {
    // 1 up to the number of modes.
    int ModeID = 0;
    bool IsPlayable = false;

    static void Describe(Kelvane::Scripts::BlueprintFlow::TypeConversion::RecordMembers<ModeDataRecord>& m)
    {
        m.Field("ModeID", &ModeDataRecord::ModeID).Field("IsPlayable", &ModeDataRecord::IsPlayable);
    }
};

} // namespace BlueprintLocal
