#include "engine/anim/AnimComponents.h"

#include "engine/anim/SkeletonAnimation.h"

namespace Engine {

void RegisterAnimComponents()
{
    SkeletonAnimation::RegisterType();
}

} // namespace Engine
