#pragma once

#include <string>

namespace MobileNotification {

// One reminder text: a title and a text with the names of its two icons.
struct MobileNotificationRecord {
    int Id = 0;
    std::string Title;
    std::string Content;
    std::string SmallIconId;
    std::string LargeIconId;

    MobileNotificationRecord() = default;
    MobileNotificationRecord(int id, std::string title, std::string content, std::string smallIconId,
                             std::string largeIconId)
        : Id(id), Title(std::move(title)), Content(std::move(content)), SmallIconId(std::move(smallIconId)),
          LargeIconId(std::move(largeIconId))
    {
    }

    bool operator==(const MobileNotificationRecord&) const = default;
};

} // namespace MobileNotification
