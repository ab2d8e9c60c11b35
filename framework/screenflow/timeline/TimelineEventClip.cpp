/*
 * Builds a separate behaviour for each playback, so what a playback changes in its own plain
 * fields stays out of the clip's template.
 */
#include "framework/screenflow/timeline/TimelineEventClip.h"

namespace Kelvane::CustomTimeline {

std::unique_ptr<Engine::PlayableBehaviour> TimelineEventClip::CreatePlayable(Engine::PlayableGraph&,
                                                                             Engine::GameObject&)
{
    auto playback = std::make_unique<TimelineEventBehaviour>(templateBehaviour);
    playback->TargetObject = TrackTargetObject;
    return playback;
}

} // namespace Kelvane::CustomTimeline
