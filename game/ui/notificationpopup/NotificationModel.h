#pragma once

#include <functional>
#include <string>

namespace UI::Popup {

// What the game's notification popup shows, made by its opener: a title, a text, and what its OK button does.
// OkAction (may be empty) is responsible for closing the popup; without it OK only closes the popup.
struct NotificationModel {
    std::string Title;
    std::string Content;
    std::function<void()> OkAction;
};

} // namespace UI::Popup
