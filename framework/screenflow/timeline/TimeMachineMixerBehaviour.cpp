/*
 * Carries out the time-machine clips under the play head by moving the director. Each frame it
 * goes through its inputs, reads the settings from each clip's playback and looks marker labels up
 * in `markerClips`, which TimeMachineTrack fills when it makes the mixer.
 */
#include "framework/screenflow/timeline/TimeMachineMixerBehaviour.h"

#include "engine/timeline/Playable.h"
#include "framework/screenflow/timeline/TimeMachineBehaviour.h"

namespace Kelvane::CustomTimeline {

void TimeMachineMixerBehaviour::ProcessFrame(Engine::Playable& playable, const Engine::FrameData&, Engine::Object*)
{
    Engine::PlayableDirector* playing = director.Get();
    if (playing == nullptr) {
        return;
    }
    for (int i = 0; i < playable.InputCount(); ++i) {
        // Written as a negation so that a NaN weight is skipped too.
        if (!(playable.GetInputWeight(i) > 0)) {
            continue;
        }
        auto* clip = playable.GetInput(i).GetBehaviour<TimeMachineBehaviour>();
        if (clip == nullptr || clip->clipExecuted || clip->condition != Condition::Always) {
            continue;
        }
        switch (clip->action) {
        case TimeMachineAction::JumpToTime:
            // The loop goes on after a jump, so when jump clips overlap, the later input's SetTime
            // comes last.
            playing->SetTime(clip->timeToJumpTo);
            clip->clipExecuted = false;
            break;
        case TimeMachineAction::JumpToMarker:
            // A lookup with [] would add an unknown label at time 0 and jump there.
            if (auto marker = markerClips.find(clip->markerToJumpTo); marker != markerClips.end()) {
                playing->SetTime(marker->second);
            }
            clip->clipExecuted = false;
            break;
        case TimeMachineAction::Pause:
            clip->clipExecuted = true;
            break;
        case TimeMachineAction::Marker:
            break;
        }
    }
}

} // namespace Kelvane::CustomTimeline
