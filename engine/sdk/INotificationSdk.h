#pragma once

#include "engine/core/Math.h"
#include "engine/core/Time.h"

#include <string>

namespace Engine {

// A notification channel as the phone's notification service registers it: the user sees its name and
// description in the system settings; the importance uses the platform's numbering (3 is the default level).
struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    int importance = 3;

    bool operator==(const NotificationChannel&) const = default;
};

// One notification for the service to post at its fire time (local wall time; a time already passed posts it at
// once). The icons are names of the application's icon resources.
struct Notification {
    std::string title;
    std::string text;
    std::string smallIcon;
    std::string largeIcon;
    Time::LocalTime fireTime{};
    Color color = Color::White();

    bool operator==(const Notification&) const = default;
};

// The phone's local notification service as the game drives it; none of its calls reports back, and a service
// that refuses one leaves the game as it was. A notification is scheduled until its fire time and displayed
// from then on, until it is cancelled. LocalNotificationSdk stands in for it on the desktop. Main thread only.
class INotificationSdk {
public:
    virtual ~INotificationSdk() = default;

    // Registers (or updates) a channel.
    virtual void RegisterChannel(const NotificationChannel& channel) = 0;
    // Schedules `notification` on the channel `channelId`.
    virtual void SendNotification(const Notification& notification, const std::string& channelId) = 0;
    // Cancels the notifications still to come.
    virtual void CancelAllScheduledNotifications() = 0;
    // Cancels every notification, scheduled or displayed.
    virtual void CancelAllNotifications() = 0;
    // Removes the notifications displayed now.
    virtual void CancelAllDisplayedNotifications() = 0;
};

} // namespace Engine
