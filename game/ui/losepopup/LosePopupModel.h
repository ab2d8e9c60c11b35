#pragma once

#include <functional>

namespace UI::Popup {

// What the game scene manager hands the lose popup.
struct LosePopupModel {
    // The follow-up run once the popup has closed (the buy offer of an item being tried on), in place of
    // building the level; null: the popup builds the level (the same one, or the next) itself.
    std::function<void()> NextStepAction;
};

} // namespace UI::Popup
