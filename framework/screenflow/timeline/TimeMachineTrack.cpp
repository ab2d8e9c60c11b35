/*
 * Creates the clips of a time-machine track and the mixer that acts on them. Making the mixer goes
 * over the clips once, naming each by its action and collecting the marker starts the mixer needs
 * for its jumps.
 */
#include "framework/screenflow/timeline/TimeMachineTrack.h"

#include "engine/timeline/PlayableGraph.h"
#include "framework/screenflow/timeline/CounterText.h"
#include "framework/screenflow/timeline/TimeMachineClip.h"
#include "framework/screenflow/timeline/TimeMachineMixerBehaviour.h"

namespace Kelvane::CustomTimeline {

std::unique_ptr<Engine::ClipAsset> TimeMachineTrack::CreateClipAsset()
{
    return std::make_unique<TimeMachineClip>();
}

std::unique_ptr<Engine::PlayableBehaviour> TimeMachineTrack::CreateTrackMixer(Engine::PlayableGraph& graph,
                                                                              Engine::GameObject&, int)
{
    auto mixer = std::make_unique<TimeMachineMixerBehaviour>(graph.GetDirector());
    // The whole map is filled before the mixer is returned, so a jump can also reach a marker
    // later in the timeline.
    for (Engine::TimelineClip* clip : GetClips()) {
        auto* settings = clip->AssetAs<TimeMachineClip>();
        if (settings == nullptr) {
            continue;
        }
        switch (settings->action) {
        case TimeMachineAction::Marker:
            clip->SetDisplayName("\u25CF " + settings->markerLabel);
            // try_emplace keeps an existing entry: if "Loop" comes first at 2 s and again at 5 s,
            // jumps go to 2 s. The condition is not looked at, so a marker set to Never can still
            // be jumped to.
            mixer->markerClips.try_emplace(settings->markerLabel, clip->Start());
            break;
        case TimeMachineAction::JumpToTime:
            clip->SetDisplayName("\u21A9 " + CounterText::Number(settings->timeToJumpTo));
            break;
        case TimeMachineAction::JumpToMarker:
            clip->SetDisplayName("\u21A9\uFE0E  " + settings->markerToJumpTo);
            break;
        case TimeMachineAction::Pause:
            clip->SetDisplayName("||");
            break;
        }
    }
    return mixer;
}

} // namespace Kelvane::CustomTimeline
