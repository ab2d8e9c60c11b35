/*
 * Looks up the bound object's alpha accessor in the PropertyBindings registry.
 */
#include "engine/timeline/AlphaTrack.h"

namespace Engine {

std::optional<PropertyAccess<float>> AlphaTrack::Find(Object* bound) const
{
    return PropertyBindings::FindAlpha(bound);
}

} // namespace Engine
