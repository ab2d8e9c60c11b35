#pragma once

#include <string>

namespace UI::Popup {

// The gift claim's model: the gift item, by its type ("Decoration" or "Theme") and id.
struct ItemModel {
    std::string ItemType;
    int ItemId = 0;
};

} // namespace UI::Popup
