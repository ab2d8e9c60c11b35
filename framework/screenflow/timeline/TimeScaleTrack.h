#pragma once

#include "engine/timeline/ClipAsset.h"
#include "engine/timeline/TrackAsset.h"
#include "framework/screenflow/timeline/TimeScaleBehaviour.h"

namespace Kelvane::CustomTimeline {

using TimeScaleClip = Engine::BehaviourClip<TimeScaleBehaviour>;
// The clips set the time scale themselves; the track's mixer does nothing.
using TimeScaleMixerBehaviour = Engine::PlayableBehaviour;

// Sets the game's time scale while its clips play (timeline type "TimeScaleTrack"; see
// TimeScaleBehaviour). Bound to nothing.
class TimeScaleTrack : public Engine::TrackAsset {
public:
    bool NeedsBinding() const override { return false; }
    std::unique_ptr<Engine::ClipAsset> CreateClipAsset() override { return std::make_unique<TimeScaleClip>(); }
};

} // namespace Kelvane::CustomTimeline
