#pragma once

#include "engine/core/Math.h"
#include "engine/core/Time.h"

#include <string>

namespace MobileNotification::Base {

// One notification to post: its texts, its icons, when it fires (local time) and its accent colour.
struct NotificationContent {
    std::string Title;
    std::string Content;
    std::string SmallIcon;
    std::string LargeIcon;
    Engine::Time::LocalTime FireTime{};
    Engine::Color Color = Engine::Color::White();

    NotificationContent() = default;
    NotificationContent(std::string title, std::string content, Engine::Time::LocalTime fireTime, Engine::Color color,
                        std::string smallIcon, std::string largeIcon)
        : Title(std::move(title)), Content(std::move(content)), SmallIcon(std::move(smallIcon)),
          LargeIcon(std::move(largeIcon)), FireTime(fireTime), Color(color)
    {
    }
};

} // namespace MobileNotification::Base
