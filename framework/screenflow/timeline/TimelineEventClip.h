#pragma once

#include "engine/scene/Handle.h"
#include "engine/timeline/ClipAsset.h"
#include "framework/screenflow/timeline/TimelineEventBehaviour.h"

namespace Kelvane::CustomTimeline {

// A clip of a TimelineEventTrack: its settings (`templateBehaviour`) and the object the track is
// bound to, which the track hands it while it makes its mixer, just before the clip's playback is
// made as a copy of the template with that target.
class TimelineEventClip : public Engine::ClipAsset {
public:
    TimelineEventBehaviour templateBehaviour;
    Engine::Handle<Engine::Object> TrackTargetObject;

    void Read(Engine::TimelineParams& params) override { templateBehaviour.Read(params); }
    std::unique_ptr<Engine::PlayableBehaviour> CreatePlayable(Engine::PlayableGraph& graph,
                                                              Engine::GameObject& owner) override;
};

} // namespace Kelvane::CustomTimeline
