#pragma once

#include "engine/timeline/AnimationCurve.h"
#include "engine/timeline/Playable.h"
#include "engine/timeline/TimelineParams.h"
#include "framework/screenflow/timeline/TimelineCurve.h"

namespace Kelvane::CustomTimeline {

// Reads the progress settings the slider and counter clips share: "curveType" ("Linear" or
// "Custom") and "curve" (a fixed number, or keys [[seconds from the clip's start, value], ...]).
void ReadCurveSettings(Engine::TimelineParams& params, TimelineCurve& curveType, Engine::AnimationCurve& curve);

// How far a clip's playback is: its `curve` at its time for a Custom curve type, else its time
// `aheadSeconds` later over its duration.
double ClipProgress(TimelineCurve curveType, const Engine::AnimationCurve& curve, const Engine::Playable& playback,
                    double aheadSeconds = 0);

} // namespace Kelvane::CustomTimeline
