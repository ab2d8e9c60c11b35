#pragma once

#include "engine/scene/CallbackList.h"
#include "engine/timeline/AnimationCurve.h"
#include "engine/timeline/PlayableBehaviour.h"
#include "engine/timeline/TimelineParams.h"
#include "framework/screenflow/timeline/TimelineCurve.h"

#include <string>

namespace Kelvane::CustomTimeline {

// The event a UI counter raises with each value it writes. Copies share their listeners, so the
// listeners added to a clip's template hear every playback made from it.
using TextCounterEvent = Engine::CallbackList<float>;

// One clip of a RichUITextCounterTrack: while it plays, each frame the bound UI text shows a number
// counted from `startValue` to `endValue`, rounded to 3 decimals (halves to even) and written into
// `format` for "{0}" in its shortest form ("50", "12.5"), and `onUpdate` is raised with it. The
// progress is the clip's `curve` for a Custom curve type, else its time half a frame ahead over its
// duration. Bound to anything but a UI text (Engine::Text) it does nothing. Clip params:
// {"startValue": 0, "endValue": 100, "format": "{0}%", "curveType": ..., "curve": ...}.
class RichUITextCounterBehaviour : public Engine::PlayableBehaviour {
public:
    float startValue = 0;
    float endValue = 0;
    TimelineCurve curveType = TimelineCurve::Linear;
    Engine::AnimationCurve curve;
    std::string format = "{0}";
    TextCounterEvent onUpdate;

    void Read(Engine::TimelineParams& params);
    void ProcessFrame(Engine::Playable& playable, const Engine::FrameData& info, Engine::Object* playerData) override;
};

} // namespace Kelvane::CustomTimeline
