/*
 * Loads a clip's settings by name into the fields that the track's mixer reads when it starts a
 * state.
 */
#include "framework/screenflow/timeline/CustomAnimationBehaviour.h"

namespace Kelvane::CustomTimeline {

void CustomAnimationBehaviour::Read(Engine::TimelineParams& params)
{
    params.Read("animationName", animationName);
    params.Read("startTime", startTime);
    params.Read("wrapMode", wrapMode);
    params.Read("crossFade", crossFade);
    params.Read("speed", speed);
}

} // namespace Kelvane::CustomTimeline
