#pragma once

#include "engine/timeline/AnimationCurve.h"
#include "engine/timeline/PlayableBehaviour.h"
#include "engine/timeline/TimelineParams.h"
#include "framework/screenflow/timeline/TimelineCurve.h"

#include <string>

namespace Kelvane::CustomTimeline {

// One clip of a RichTextCounterTrack: while it plays, each frame the bound world text shows a whole
// number counted from `startValue` to `endValue`, written into `format` for "{0}". The progress is
// the clip's `curve` for a Custom curve type, else its time half a frame ahead over its duration;
// the count rounds halves to even. Bound to anything but a world text (Engine::WorldText) it does
// nothing. Clip params: {"startValue": 0, "endValue": 100, "format": "{0} coins", "curveType": ...,
// "curve": ...}.
class RichTextCounterBehaviour : public Engine::PlayableBehaviour {
public:
    int startValue = 0;
    int endValue = 0;
    TimelineCurve curveType = TimelineCurve::Linear;
    Engine::AnimationCurve curve;
    std::string format = "{0}";

    void Read(Engine::TimelineParams& params);
    void ProcessFrame(Engine::Playable& playable, const Engine::FrameData& info, Engine::Object* playerData) override;
};

} // namespace Kelvane::CustomTimeline
