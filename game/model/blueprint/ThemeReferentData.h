#pragma once

#include "framework/blueprint/types/RecordMembers.h"
#include <string>

namespace BlueprintLocal {

// The target's look for one character.
struct ThemeReferentData {
    // A level's Character.
    std::string PlayerID;
    // The target's skin id or sprite name for that character.
    std::string TargetID;

    static void Describe(Kelvane::Scripts::BlueprintFlow::TypeConversion::RecordMembers<ThemeReferentData>& m)
    {
        m.Field("PlayerID", &ThemeReferentData::PlayerID).Field("TargetID", &ThemeReferentData::TargetID);
    }
};

} // namespace BlueprintLocal
