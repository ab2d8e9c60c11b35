#pragma once

#include <functional>

namespace UI::Popup {

// What the game scene manager hands the win popup.
struct WinModel {
    // The follow-up run once the popup has closed and paid (the gift claim or the buy offer), in place of
    // building the next level; null: the popup builds the next level itself.
    std::function<void()> NextStepAction;
};

} // namespace UI::Popup
