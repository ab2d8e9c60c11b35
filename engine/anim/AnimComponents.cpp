#include "engine/anim/AnimComponents.h"

#include "engine/anim/LegacyAnimation.h"
#include "engine/anim/SkeletonAnimation.h"

namespace Engine {

void RegisterAnimComponents()
{
    SkeletonAnimation::RegisterType();
    LegacyAnimation::RegisterType();
}

} // namespace Engine
