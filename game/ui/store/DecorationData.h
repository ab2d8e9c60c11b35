#pragma once

#include "game/model/blueprint/ShopDecorationDataRecord.h"

namespace UI::Screen {

// One decoration of the store as this open of the store shows it.
struct DecorationData {
    BlueprintLocal::ShopDecorationDataRecord shopDecorationDataRecord;
    bool isSelected = false;
    bool isUnlocked = false;
    bool isOwn = false;
};

} // namespace UI::Screen
