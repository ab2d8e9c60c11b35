#pragma once

#include "engine/di/Inject.h"
#include "game/publishing/MobileNotificationRecord.h"

#include <map>
#include <memory>

namespace MobileNotification {

namespace Base {
class MobileNotificationManager;
}
} // namespace MobileNotification

namespace Publishing {
class RemoteConfigService;
}

namespace MobileNotification {

// The game's reminder schedule, replaced at every launch: every notification the game posted or scheduled is
// cancelled, its channel is registered, and 30 reminders are scheduled, the k-th k x notiCappingTime hours after
// now (the remote-configuration value read at that moment; 30 built in), each with a title and text drawn at
// random from the ten of idToNotify (texts may repeat). A player who opens the game at least once every
// notiCappingTime hours so never sees a reminder of an earlier launch. The game does not read which reminder, if
// any, opened it.
//
// A remote value below one hour would put every reminder at launch time or in the past, so it gives way to the
// built-in 30 hours with one warning. The service's calls report nothing back: a platform that refuses them
// leaves the game as it was. One for the application; main thread only.
class NotificationManager {
public:
    using Inject = Engine::Inject<Base::MobileNotificationManager, Publishing::RemoteConfigService>;

    static constexpr const char* NotificationChanelId = "game_notify_chanel";
    static constexpr const char* NotificationName = "Daily Notification";
    static constexpr const char* NotificationDescription = "Request User Play Game";
    // The icon of every reminder.
    static constexpr const char* IconId = "game_small_icon";
    static constexpr int ReminderCount = 30;
    // Hours between reminders when the remote value cannot be used.
    static constexpr int BuiltInNotiCappingTime = 30;

    NotificationManager(std::shared_ptr<Base::MobileNotificationManager> notificationManager,
                        std::shared_ptr<Publishing::RemoteConfigService> remoteConfig);

    // Cancels every notification, then schedules anew (once per launch, after the tables have loaded).
    void InitNotify();
    // Registers the channel and schedules the 30 reminders.
    void SetScheduleFireNotification();
    // Schedules one reminder of `record` at now plus `time` x notiCappingTime hours.
    void SetTimeFireNotification(const MobileNotificationRecord& record, int time);

    // The ten reminder texts, under the keys 1 to 10.
    const std::map<int, MobileNotificationRecord>& IdToNotify() const { return idToNotify; }

private:
    int CappingHours();

    std::shared_ptr<Base::MobileNotificationManager> notificationManager;
    std::shared_ptr<Publishing::RemoteConfigService> remoteConfig;
    std::map<int, MobileNotificationRecord> idToNotify;
    bool badCappingLogged = false;
};

} // namespace MobileNotification
