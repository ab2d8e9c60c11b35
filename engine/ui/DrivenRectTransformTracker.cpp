/*
 * Records which size values each driver sets on a rectangle as bit masks, and answers queries by
 * merging the masks of all drivers of that rectangle.
 */
#include "engine/ui/DrivenRectTransformTracker.h"

#include "engine/ui/RectTransform.h"

namespace Engine {

void DrivenRectTransformTracker::Add(const Object& driver, RectTransform& rect, DrivenTransformProperties properties)
{
    for (Entry& e : entries) {
        if (e.rect && e.rect.Id() == rect.Id() && e.driver.Id() == driver.Id()) {
            // Adding the same pair again widens its mask instead of making a second entry.
            e.properties |= static_cast<uint32_t>(properties);
            return;
        }
    }
    entries.push_back({Handle<Object>(const_cast<Object*>(&driver)), Handle<RectTransform>(&rect),
                       static_cast<uint32_t>(properties)});
}

bool DrivenRectTransformTracker::IsDriving(const RectTransform& rect, DrivenTransformProperties properties) const
{
    uint32_t driven = 0;
    for (const Entry& e : entries) {
        if (e.rect && e.rect.Id() == rect.Id()) {
            driven |= e.properties;
        }
    }
    uint32_t wanted = static_cast<uint32_t>(properties);
    // Drivers can share the work: one with SizeDeltaX (1) and one with SizeDeltaY (2) satisfy
    // SizeDelta (3). Asking for None gives false.
    return wanted != 0 && (driven & wanted) == wanted;
}

} // namespace Engine
