#pragma once

#include "engine/di/Inject.h"
#include "engine/sdk/INotificationSdk.h"
#include "game/publishing/IMobileNotification.h"

#include <memory>

namespace MobileNotification::Base {

// The game's notification service over the platform's: each operation is one call of it. One for the
// application. Main thread only.
class MobileNotificationManager : public IMobileNotification {
public:
    using Inject = Engine::Inject<Engine::INotificationSdk>;

    explicit MobileNotificationManager(std::shared_ptr<Engine::INotificationSdk> notificationSdk);

    // Registers a channel with its id, name, description and importance.
    void RegisterDefaultAndroidNotification(const NotificationChanel& chanel) override;
    // Schedules the content on the channel `chanelId`.
    void FireAndroidNotification(const NotificationContent& content, const std::string& chanelId) override;
    // Cancels the scheduled notifications (nothing calls it).
    void CancelAllScheduleNotification() override;
    // Cancels every notification, scheduled and displayed.
    void CancelAllNotification() override;
    // Removes the displayed notifications (nothing calls it).
    void CancelDisplayedNotification() override;

private:
    std::shared_ptr<Engine::INotificationSdk> sdk;
};

} // namespace MobileNotification::Base
