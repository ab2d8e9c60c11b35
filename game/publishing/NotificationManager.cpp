/*
 * Builds the reminder texts once in the constructor and turns them into a series of scheduled
 * notifications on each InitNotify. Old notifications are cancelled first, the channel is
 * registered next, and the reminders are then fired at evenly spaced times. The spacing comes from
 * CappingHours, which replaces an unusable remote value.
 */
#include "game/publishing/NotificationManager.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "framework/core/utils/ListExtension.h"
#include "game/publishing/MobileNotificationManager.h"
#include "game/publishing/RemoteConfigService.h"

#include <chrono>
#include <vector>

namespace MobileNotification {

using Kelvane::Scripts::Utilities::Extension::ListExtension;

NotificationManager::NotificationManager(std::shared_ptr<Base::MobileNotificationManager> manager,
                                         std::shared_ptr<Publishing::RemoteConfigService> remoteConfigService)
    : notificationManager(std::move(manager)), remoteConfig(std::move(remoteConfigService))
{
    // Stored exactly as written, the pictographs and the spacing around them included.
    const char* const texts[][2] = {
        {"☕ Are you there?🚢 🌞", "Help the boy to find the way to go to the toilet!"},
        {"😇 Let's play and unlock many gifts!✨", "You'll get more than just FUNNY! Don't miss out!"},
        {"🚀 Knock! Knock! ⭐", "It's time to relax! Lanternfall is calling you!"},
        {"😻 Share your love! ❤", "Lanternfall needs you!"},
        {"🌞 Congratulation!🍋 🍐 🌞", "You're lucky! A daily gift awaits!"},
        {"⛳ Lanternfall ✈", "Ready to unleash the fun? Jump into the Lanternfall now!"},
        {"🚽 Lanternfall 😛", "Time to unwind and relax!"},
        {"😘 Best time for relaxing! 😎", "You have an appointment with Lanternfall. Don't be late."},
        {"⏰ Lanternfall needs you! 😛", "Lanternfall added you as a friend!"},
        {"⚡ Are you ready?🙋", "Let's play and unlock many gifts!"},
    };
    // The key doubles as the record's Id, and both start at 1.
    int key = 1;
    for (const auto& text : texts) {
        idToNotify.emplace(key, MobileNotificationRecord(key, text[0], text[1], IconId, IconId));
        ++key;
    }
}

void NotificationManager::InitNotify()
{
    // Has to come before scheduling: afterwards it would cancel the new reminders, and without it
    // those of earlier launches would pile up.
    notificationManager->CancelAllNotification();
    SetScheduleFireNotification();
}

void NotificationManager::SetScheduleFireNotification()
{
    notificationManager->RegisterDefaultAndroidNotification(
        {NotificationChanelId, NotificationName, NotificationDescription, Base::NotificationImportance::Default});
    // The map's records are copied into a vector to give PickRandom a plain list to draw from.
    std::vector<MobileNotificationRecord> records;
    for (const auto& [key, record] : idToNotify) {
        records.push_back(record);
    }
    // Starting at 1 puts the first reminder a full interval away instead of at launch.
    for (int k = 1; k <= ReminderCount; ++k) {
        SetTimeFireNotification(ListExtension::PickRandom(records), k);
    }
}

void NotificationManager::SetTimeFireNotification(const MobileNotificationRecord& record, int time)
{
    // At 30 hours, `time` 1 fires after 30 hours, 2 after 60 and 30 after 900. Widening to long
    // long before multiplying keeps a large remote value from overflowing int.
    const auto fireTime = Engine::Time::LocalNow() + std::chrono::hours(static_cast<long long>(time) * CappingHours());
    notificationManager->FireAndroidNotification(
        {record.Title, record.Content, fireTime, Engine::Color::White(), record.SmallIconId, record.LargeIconId},
        NotificationChanelId);
}

int NotificationManager::CappingHours()
{
    const int hours = remoteConfig->NotiCappingTime();
    if (hours >= 1) {
        return hours;
    }
    // One schedule asks for the hours once per reminder, so the flag keeps a bad value from
    // logging 30 identical warnings. It is not cleared again, so later schedules by this object
    // stay silent too.
    if (!badCappingLogged) {
        badCappingLogged = true;
        Engine::Log::Warning("[Notification] noti_capping_time " + std::to_string(hours) +
                             " would fire every reminder at once; reminders come every " +
                             std::to_string(BuiltInNotiCappingTime) + " hours");
    }
    return BuiltInNotiCappingTime;
}

} // namespace MobileNotification
