#pragma once

#include "engine/timeline/ClipAsset.h"
#include "engine/timeline/TrackAsset.h"
#include "framework/screenflow/timeline/RichUITextCounterBehaviour.h"

namespace Kelvane::CustomTimeline {

using RichUITextCounterClip = Engine::BehaviourClip<RichUITextCounterBehaviour>;
// The counter's clips write the text themselves; the track's mixer does nothing.
using RichUITextCounterMixerBehaviour = Engine::PlayableBehaviour;

// Counts a number in a UI text while its clips play (timeline type "RichUITextCounterTrack"; see
// RichUITextCounterBehaviour). Bound to the text's object.
class RichUITextCounterTrack : public Engine::TrackAsset {
public:
    std::unique_ptr<Engine::ClipAsset> CreateClipAsset() override { return std::make_unique<RichUITextCounterClip>(); }
};

} // namespace Kelvane::CustomTimeline
