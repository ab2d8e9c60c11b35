/*
 * Reads the settings of a time-machine clip and makes a separate playback object from them, so
 * that what one playback has done does not touch the clip.
 */
#include "framework/screenflow/timeline/TimeMachineClip.h"

#include "engine/timeline/TimelineParams.h"

namespace Kelvane::CustomTimeline {

void TimeMachineClip::Read(Engine::TimelineParams& params)
{
    params.Read("action", action);
    params.Read("condition", condition);
    params.Read("markerToJumpTo", markerToJumpTo);
    params.Read("markerLabel", markerLabel);
    params.Read("timeToJumpTo", timeToJumpTo);
}

std::unique_ptr<Engine::PlayableBehaviour> TimeMachineClip::CreatePlayable(Engine::PlayableGraph&, Engine::GameObject&)
{
    // The clip's settings overwrite those copied from the template, so setting the same fields on
    // `templateBehaviour` has no effect.
    auto playback = std::make_unique<TimeMachineBehaviour>(templateBehaviour);
    playback->action = action;
    playback->condition = condition;
    playback->markerToJumpTo = markerToJumpTo;
    playback->markerLabel = markerLabel;
    playback->timeToJumpTo = timeToJumpTo;
    playback->clipExecuted = false;
    return playback;
}

} // namespace Kelvane::CustomTimeline
