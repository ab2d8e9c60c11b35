/*
 * Filters repeated animation requests by comparing each name with the one started last.
 */
#include "game/model/utils/AnimHelper.h"

#include "engine/scene/ComponentRegistry.h"

namespace Utils {

void AnimHelper::ShowAnim(const std::string& animID, bool isLoop)
{
    if (lastID == animID) {
        return;
    }
    skeletonAnimation.Checked().SetAnimation(0, animID, isLoop);
    // Recorded only after the call returns, so a name that throws can be asked for again.
    lastID = animID;
}

void AnimHelper::ResetState()
{
    skeletonAnimation.Checked().ClearTracks();
    lastID = std::string();
}

void AnimHelper::RegisterType()
{
    Engine::ComponentType<AnimHelper>("AnimHelper").Field("skeletonAnimation", &AnimHelper::skeletonAnimation);
}

} // namespace Utils
