/*
 * Binds template names to the swipe detector, its three settings and the frame-time overlay.
 */
#include "framework/core/extras/ExtrasComponentTypes.h"

#include "engine/scene/ComponentRegistry.h"
#include "framework/core/extras/Fps.h"
#include "framework/core/extras/SwipeManager.h"

namespace Kelvane::Scripts::Utilities {

void RegisterExtrasComponentTypes()
{
    Engine::ComponentType<SwipeManager>("SwipeManager")
        .Field("minSwipeLength", &SwipeManager::minSwipeLength)
        .Field("triggerSwipeAtMinLength", &SwipeManager::triggerSwipeAtMinLength)
        .Field("useEightDirections", &SwipeManager::useEightDirections);
    // No fields: the overlay builds its label itself and starts with a fixed colour.
    Engine::ComponentType<Fps>("Fps");
}

} // namespace Kelvane::Scripts::Utilities
