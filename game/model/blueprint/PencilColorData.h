#pragma once

#include "framework/blueprint/types/RecordMembers.h"
#include <string>

namespace BlueprintLocal {

// The line colour of one decoration.
struct PencilColorData {
    // A decoration id.
    int ItemId = 0;
    // The hexadecimal digits of an HTML colour, without the leading "#".
    std::string Color;

    static void Describe(Kelvane::Scripts::BlueprintFlow::TypeConversion::RecordMembers<PencilColorData>& m)
    {
        m.Field("ItemId", &PencilColorData::ItemId).Field("Color", &PencilColorData::Color);
    }
};

} // namespace BlueprintLocal
