#pragma once

#include "framework/screenflow/commonscreen/NotificationType.h"

#include <functional>
#include <string>

namespace Kelvane::Scripts::CommonScreen {

// What the framework's notice popup shows and does; made by the caller. Title and Content are localization keys.
// Each action may stay empty.
class NotificationPopupModel {
public:
    std::string Title;
    std::string Content;
    NotificationType Type = NotificationType::Close;

    // The OK button (Close form).
    std::function<void()> OkAction;
    // The OK-notice button (Option form).
    std::function<void()> OkNoticeAction;
    // The cancel path, after CloseAction.
    std::function<void()> CancelAction;
    // Every close through the popup's CloseView (the cancel button).
    std::function<void()> CloseAction;
};

} // namespace Kelvane::Scripts::CommonScreen
