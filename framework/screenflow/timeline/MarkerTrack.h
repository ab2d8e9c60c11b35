#pragma once

#include "engine/timeline/ClipAsset.h"
#include "engine/timeline/TrackAsset.h"

namespace Kelvane::CustomTimeline {

// Marker clips hold nothing and do nothing while they play.
using MarkerBehaviour = Engine::PlayableBehaviour;
using MarkerClip = Engine::BehaviourClip<MarkerBehaviour>;
using MarkerMixerBehaviour = Engine::PlayableBehaviour;

// Named places in a timeline (timeline type "MarkerTrack"): the display names of its clips
// ("name" in the file) are what the director helpers' marker jumps look for
// (TimelineDirectorExtensions::JumpTo). Bound to nothing.
class MarkerTrack : public Engine::TrackAsset {
public:
    bool NeedsBinding() const override { return false; }
    std::unique_ptr<Engine::ClipAsset> CreateClipAsset() override { return std::make_unique<MarkerClip>(); }
};

} // namespace Kelvane::CustomTimeline
