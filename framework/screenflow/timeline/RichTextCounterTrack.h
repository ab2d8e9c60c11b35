#pragma once

#include "engine/timeline/ClipAsset.h"
#include "engine/timeline/TrackAsset.h"
#include "framework/screenflow/timeline/RichTextCounterBehaviour.h"

namespace Kelvane::CustomTimeline {

using RichTextCounterClip = Engine::BehaviourClip<RichTextCounterBehaviour>;
// The counter's clips write the text themselves; the track's mixer does nothing.
using RichTextCounterMixerBehaviour = Engine::PlayableBehaviour;

// Counts a whole number up or down in a world text while its clips play (timeline type
// "RichTextCounterTrack"; see RichTextCounterBehaviour). Bound to the text's object.
class RichTextCounterTrack : public Engine::TrackAsset {
public:
    std::unique_ptr<Engine::ClipAsset> CreateClipAsset() override { return std::make_unique<RichTextCounterClip>(); }
};

} // namespace Kelvane::CustomTimeline
