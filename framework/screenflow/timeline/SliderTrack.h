#pragma once

#include "engine/timeline/ClipAsset.h"
#include "engine/timeline/TrackAsset.h"
#include "framework/screenflow/timeline/SliderBehaviour.h"

namespace Kelvane::CustomTimeline {

using SliderClip = Engine::BehaviourClip<SliderBehaviour>;
// The slider's clips set its value themselves; the track's mixer does nothing.
using SliderMixerBehaviour = Engine::PlayableBehaviour;

// Moves a UI slider's value while its clips play (timeline type "SliderTrack"; see SliderBehaviour).
// Bound to the slider's object.
class SliderTrack : public Engine::TrackAsset {
public:
    std::unique_ptr<Engine::ClipAsset> CreateClipAsset() override { return std::make_unique<SliderClip>(); }
};

} // namespace Kelvane::CustomTimeline
