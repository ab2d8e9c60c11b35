/*
 * Translates the game's channel and content types into the SDK's own and forwards each call to it,
 * keeping no state besides the SDK pointer.
 */
#include "game/publishing/MobileNotificationManager.h"

namespace MobileNotification::Base {

MobileNotificationManager::MobileNotificationManager(std::shared_ptr<Engine::INotificationSdk> notificationSdk)
    : sdk(std::move(notificationSdk))
{
}

void MobileNotificationManager::RegisterDefaultAndroidNotification(const NotificationChanel& chanel)
{
    // The SDK takes importance as a plain integer, so Default is passed as 3.
    sdk->RegisterChannel({chanel.Id, chanel.Name, chanel.Description, static_cast<int>(chanel.Importance)});
}

void MobileNotificationManager::FireAndroidNotification(const NotificationContent& content, const std::string& chanelId)
{
    // Fields are matched by position: icons come before time and colour here, unlike in
    // NotificationContent's constructor.
    sdk->SendNotification(
        {content.Title, content.Content, content.SmallIcon, content.LargeIcon, content.FireTime, content.Color},
        chanelId);
}

void MobileNotificationManager::CancelAllScheduleNotification()
{
    sdk->CancelAllScheduledNotifications();
}

void MobileNotificationManager::CancelAllNotification()
{
    sdk->CancelAllNotifications();
}

void MobileNotificationManager::CancelDisplayedNotification()
{
    sdk->CancelAllDisplayedNotifications();
}

} // namespace MobileNotification::Base
