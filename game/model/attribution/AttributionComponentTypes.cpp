/*
 * Maps two template field names to the public AttributionEvents members that its Start reads, so
 * their values must be loaded before then.
 */
#include "game/model/attribution/AttributionComponentTypes.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/model/attribution/AttributionEvents.h"

namespace Publishing {

void RegisterAttributionComponentTypes()
{
    Engine::ComponentType<AttributionEvents>("AttributionEvents")
        .Field("isDebug", &AttributionEvents::isDebug)
        .Field("getConversionData", &AttributionEvents::getConversionData);
}

} // namespace Publishing
