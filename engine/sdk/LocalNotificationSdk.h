#pragma once

#include "engine/sdk/INotificationSdk.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Engine {

// The notification service on the desktop: what the phone would hold lives in a schedule file (by default
// <data folder>/sdk/notifications.json), read when the service is made (the phone keeps its notifications
// between runs) and rewritten whole after every change, so the file always shows what is scheduled now:
//   {"channels": [{"id": "...", "name": "...", "description": "...", "importance": 3}],
//    "notifications": [{"channel": "...", "fireTime": "2026-01-31T12:00:00", "title": "...", "text": "...",
//                       "smallIcon": "...", "largeIcon": "...", "color": [1, 1, 1, 1]}]}
// Fire times are local wall times to the second; a notification whose time has come (Time::LocalNow) counts as
// displayed. Nothing is ever shown on the desktop.
//
// Bad files never stop the game: a schedule file that cannot be read as such is logged once and treated as
// empty; a file that cannot be written (a read-only data folder) logs one warning and the service goes on in
// memory. A notification for a channel never registered is dropped with a warning, as the phone shows none.
// The file is replaced through a temporary file, readable by the user only. Main thread only.
class LocalNotificationSdk : public INotificationSdk {
public:
    static constexpr const char* ScheduleFileName = "notifications.json";

    // <data folder>/sdk/notifications.json.
    static std::string DefaultSchedulePath();

    LocalNotificationSdk();
    explicit LocalNotificationSdk(std::string schedulePath);

    const std::string& SchedulePath() const { return path; }
    const std::vector<NotificationChannel>& Channels() const { return channels; }
    // Every notification held, scheduled or displayed, with its channel id, in the order they were sent.
    const std::vector<std::pair<std::string, Notification>>& Notifications() const { return notifications; }

    void RegisterChannel(const NotificationChannel& channel) override;
    void SendNotification(const Notification& notification, const std::string& channelId) override;
    void CancelAllScheduledNotifications() override;
    void CancelAllNotifications() override;
    void CancelAllDisplayedNotifications() override;

    // "2026-01-31T12:00:00" for a local time, and back (nullopt for any other text).
    static std::string FormatLocalTime(Time::LocalTime at);
    static std::optional<Time::LocalTime> ParseLocalTime(const std::string& text);

private:
    void Load();
    void Save();

    std::string path;
    std::vector<NotificationChannel> channels;
    std::vector<std::pair<std::string, Notification>> notifications;
    bool writeFailureLogged = false;
};

} // namespace Engine
