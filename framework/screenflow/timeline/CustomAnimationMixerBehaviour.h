#pragma once

#include "engine/timeline/PlayableBehaviour.h"

namespace Kelvane::CustomTimeline {

// The mixer of a CustomAnimationTrack, bound to a legacy animation component (LegacyAnimation, on
// the bound object). Each frame, for every clip with a weight above 0, it enables the component and
// starts the clip's state when it is not playing yet: the state's time and wrap mode from the clip,
// then a 0.5 s cross-fade or an immediate play (both stopping every other state), then its speed.
// Bound to anything else it does nothing.
class CustomAnimationMixerBehaviour : public Engine::PlayableBehaviour {
public:
    static constexpr float CrossFadeSeconds = 0.5f;

    void ProcessFrame(Engine::Playable& playable, const Engine::FrameData& info, Engine::Object* playerData) override;
};

} // namespace Kelvane::CustomTimeline
