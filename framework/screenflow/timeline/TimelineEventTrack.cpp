#include "framework/screenflow/timeline/TimelineEventTrack.h"

#include "engine/timeline/PlayableDirector.h"
#include "engine/timeline/PlayableGraph.h"
#include "framework/screenflow/timeline/TimelineEventClip.h"

namespace Kelvane::CustomTimeline {

std::unique_ptr<Engine::ClipAsset> TimelineEventTrack::CreateClipAsset()
{
    return std::make_unique<TimelineEventClip>();
}

std::unique_ptr<Engine::PlayableBehaviour> TimelineEventTrack::CreateTrackMixer(Engine::PlayableGraph& graph,
                                                                                Engine::GameObject&, int)
{
    // The asset may be played by several directors with their own bindings: each graph hands its
    // clips its own target, and an unbound track none (never another director's object).
    Engine::Object* bound = graph.GetDirector().GetGenericBinding(*this);
    for (Engine::TimelineClip* clip : GetClips()) {
        if (auto* event = clip->AssetAs<TimelineEventClip>()) {
            event->TrackTargetObject = Engine::Handle<Engine::Object>(bound);
        }
    }
    return std::make_unique<TimelineEventMixerBehaviour>();
}

} // namespace Kelvane::CustomTimeline
