#pragma once

#include <functional>

namespace UI::Popup {

// What the rate popup's opener wants done once the player has answered (either button); may be empty.
struct RatePopupModel {
    std::function<void()> NextStepAction;
};

} // namespace UI::Popup
