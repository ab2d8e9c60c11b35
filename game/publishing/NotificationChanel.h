#pragma once

#include <string>

namespace MobileNotification::Base {

// The platform's channel importance levels the game uses.
enum class NotificationImportance { Default = 3 };

// A notification channel: its id, the name and description the player sees in the system settings, and its
// importance.
struct NotificationChanel {
    std::string Id;
    std::string Name;
    std::string Description;
    NotificationImportance Importance = NotificationImportance::Default;
};

} // namespace MobileNotification::Base
