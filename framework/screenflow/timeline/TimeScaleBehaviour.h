#pragma once

#include "engine/timeline/PlayableBehaviour.h"
#include "engine/timeline/TimelineParams.h"

namespace Kelvane::CustomTimeline {

// One clip of a TimeScaleTrack: while it plays, each frame the game's time scale is `timeScale`;
// when it stops playing (the play head leaves it, the director pauses or stops, the graph goes) the
// time scale is 1 again. Clip params: {"timeScale": 0.25}.
class TimeScaleBehaviour : public Engine::PlayableBehaviour {
public:
    float timeScale = 1;

    void Read(Engine::TimelineParams& params) { params.Read("timeScale", timeScale); }
    void ProcessFrame(Engine::Playable& playable, const Engine::FrameData& info, Engine::Object* playerData) override;
    void OnBehaviourPause(Engine::Playable& playable, const Engine::FrameData& info) override;
};

} // namespace Kelvane::CustomTimeline
