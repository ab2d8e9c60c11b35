#pragma once

#include "engine/timeline/TrackAsset.h"

namespace Kelvane::CustomTimeline {

// The event clips call their methods themselves; the track's mixer does nothing.
using TimelineEventMixerBehaviour = Engine::PlayableBehaviour;

// Calls methods on components of its bound object when its clips start (timeline type
// "TimelineEventTrack"; see TimelineEventBehaviour). Bound to the object whose components are called.
class TimelineEventTrack : public Engine::TrackAsset {
public:
    std::unique_ptr<Engine::ClipAsset> CreateClipAsset() override;
    // Hands the object bound to this track on the director that plays it to every clip.
    std::unique_ptr<Engine::PlayableBehaviour> CreateTrackMixer(Engine::PlayableGraph& graph, Engine::GameObject& owner,
                                                                int inputCount) override;
};

} // namespace Kelvane::CustomTimeline
