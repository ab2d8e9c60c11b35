#pragma once

#include "engine/anim/WrapMode.h"
#include "engine/timeline/PlayableBehaviour.h"
#include "engine/timeline/TimelineParams.h"

#include <string>

namespace Kelvane::CustomTimeline {

// The settings of one clip of a CustomAnimationTrack: which state of the bound legacy animation to
// start, from where, how it wraps and how fast it plays, and whether it cross-fades in. The track's
// mixer acts on them. Clip params: {"animationName": "Spin", "startTime": 0, "wrapMode": "Loop",
// "crossFade": false, "speed": 1}.
class CustomAnimationBehaviour : public Engine::PlayableBehaviour {
public:
    std::string animationName;
    float startTime = 0;
    Engine::WrapMode wrapMode = Engine::WrapMode::Default;
    bool crossFade = false;
    float speed = 1;

    void Read(Engine::TimelineParams& params);
};

} // namespace Kelvane::CustomTimeline
