/*
 * Abstracts posting and cancelling notifications, so that callers register a channel first and
 * then fire content against its id.
 */
#pragma once

#include "game/publishing/NotificationChanel.h"
#include "game/publishing/NotificationContent.h"

#include <string>

namespace MobileNotification::Base {

// The notification service the game needs; no operation reports back.
class IMobileNotification {
public:
    virtual ~IMobileNotification() = default;

    virtual void RegisterDefaultAndroidNotification(const NotificationChanel& chanel) = 0;
    // `chanelId` is the Id of a registered channel; the content itself carries none.
    virtual void FireAndroidNotification(const NotificationContent& content, const std::string& chanelId) = 0;
    virtual void CancelAllScheduleNotification() = 0;
    virtual void CancelAllNotification() = 0;
    virtual void CancelDisplayedNotification() = 0;
};

} // namespace MobileNotification::Base
