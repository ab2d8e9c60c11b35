/*
 * Reads how a clip progresses and computes that progress from its playback. Without a "curve"
 * entry, the curve passed in is left as it was.
 */
#include "framework/screenflow/timeline/CurveSettings.h"

#include <nlohmann/json.hpp>

namespace Kelvane::CustomTimeline {

void ReadCurveSettings(Engine::TimelineParams& params, TimelineCurve& curveType, Engine::AnimationCurve& curve)
{
    params.Read("curveType", curveType);
    if (const nlohmann::json* value = params.Raw("curve")) {
        auto scope = params.Reader().Member("curve");
        if (value->is_number()) {
            float fixed = 0;
            Engine::FieldCodec<float>::Read(*value, fixed, params.Reader());
            // One key makes a constant curve: a setting of 0.5 becomes the value 0.5 at 0 seconds.
            curve = Engine::AnimationCurve({{0, fixed}});
        } else {
            Engine::FieldCodec<Engine::AnimationCurve>::Read(*value, curve, params.Reader());
        }
    }
}

double ClipProgress(TimelineCurve curveType, const Engine::AnimationCurve& curve, const Engine::Playable& playback,
                    double aheadSeconds)
{
    if (curveType == TimelineCurve::Custom) {
        return curve.Evaluate(playback.GetTime());
    }
    // Not clamped: at 1.8 s of a 2 s clip, 0.5 s ahead gives 1.15. The Custom branch above ignores
    // aheadSeconds.
    return (playback.GetTime() + aheadSeconds) / playback.GetDuration();
}

} // namespace Kelvane::CustomTimeline
