/*
 * Only forwards: each component class keeps its own registration, so a new one needs a line here.
 */
#include "engine/anim/AnimComponents.h"

#include "engine/anim/LegacyAnimation.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonGraphic.h"

namespace Engine {

void RegisterAnimComponents()
{
    SkeletonAnimation::RegisterType();
    LegacyAnimation::RegisterType();
    SkeletonGraphic::RegisterType();
}

} // namespace Engine
