#pragma once

#include "engine/timeline/AnimationCurve.h"
#include "engine/timeline/PlayableBehaviour.h"
#include "engine/timeline/TimelineParams.h"
#include "framework/screenflow/timeline/TimelineCurve.h"

namespace Kelvane::CustomTimeline {

// One clip of a SliderTrack: while it plays, each frame the bound UI slider's value goes from
// `startValue` to `endValue` by the clip's progress (its time over its duration, or its `curve` for
// a Custom curve type). Bound to anything but a slider it does nothing. Clip params:
// {"startValue": 0, "endValue": 1, "curveType": "Linear", "curve": [[0, 0], [1, 1]]}.
class SliderBehaviour : public Engine::PlayableBehaviour {
public:
    float startValue = 0;
    float endValue = 0;
    TimelineCurve curveType = TimelineCurve::Linear;
    Engine::AnimationCurve curve;

    void SetStartValue(float value) { startValue = value; }
    void SetEndValue(float value) { endValue = value; }

    void Read(Engine::TimelineParams& params);
    void ProcessFrame(Engine::Playable& playable, const Engine::FrameData& info, Engine::Object* playerData) override;
};

} // namespace Kelvane::CustomTimeline
