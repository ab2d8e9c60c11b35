#pragma once

#include "game/model/blueprint/ShopThemeDataRecord.h"

namespace UI::Screen {

// One theme of the store as this open of the store shows it.
struct ThemeData {
    BlueprintLocal::ShopThemeDataRecord shopThemeDataRecord;
    bool isSelected = false;
    bool isUnlocked = false;
    bool isOwn = false;
};

} // namespace UI::Screen
