#pragma once

#include <string>

namespace UI::Popup {

// The buy offer's model: the item tried on, by its type ("Decoration" or "Theme") and id, and its coin price (the
// store row's Price).
struct BuyItemModel {
    std::string ItemType;
    int ItemId = 0;
    float Price = 0;
};

} // namespace UI::Popup
