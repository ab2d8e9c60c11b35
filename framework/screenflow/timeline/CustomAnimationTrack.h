#pragma once

#include "engine/timeline/ClipAsset.h"
#include "engine/timeline/TrackAsset.h"
#include "framework/screenflow/timeline/CustomAnimationBehaviour.h"

namespace Kelvane::CustomTimeline {

// A clip of the animation track: a copy of its template settings for each playback.
using CustomAnimationClip = Engine::BehaviourClip<CustomAnimationBehaviour>;

// Starts named states of a legacy animation component while its clips play (timeline type
// "CustomAnimationTrack"; see CustomAnimationMixerBehaviour). Bound to the animated object.
class CustomAnimationTrack : public Engine::TrackAsset {
public:
    std::unique_ptr<Engine::ClipAsset> CreateClipAsset() override;
    std::unique_ptr<Engine::PlayableBehaviour> CreateTrackMixer(Engine::PlayableGraph& graph, Engine::GameObject& owner,
                                                                int inputCount) override;
};

} // namespace Kelvane::CustomTimeline
