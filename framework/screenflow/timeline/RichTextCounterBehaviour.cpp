/*
 * Counts a whole number in a world text over the length of a timeline clip. Read takes the
 * settings from the clip's params, and ProcessFrame works out the number from the clip's progress
 * and writes it. No count is carried between frames.
 */
#include "framework/screenflow/timeline/RichTextCounterBehaviour.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/timeline/Playable.h"
#include "engine/ui/WorldText.h"
#include "framework/screenflow/timeline/CounterText.h"
#include "framework/screenflow/timeline/CurveSettings.h"

namespace Kelvane::CustomTimeline {

void RichTextCounterBehaviour::Read(Engine::TimelineParams& params)
{
    params.Read("startValue", startValue);
    params.Read("endValue", endValue);
    params.Read("format", format);
    ReadCurveSettings(params, curveType, curve);
}

void RichTextCounterBehaviour::ProcessFrame(Engine::Playable& playable, const Engine::FrameData& info,
                                            Engine::Object* playerData)
{
    auto* text = Engine::ResolveReferenceAs<Engine::WorldText>(playerData);
    if (text == nullptr) {
        return;
    }
    double progress = ClipProgress(curveType, curve, playable, info.deltaTime * 0.5);
    // From 0 to 5 at progress 0.5 the value is 2.5, which shows as 2 because halves go to the even
    // number.
    float value =
        static_cast<float>(startValue) + static_cast<float>(endValue - startValue) * static_cast<float>(progress);
    text->SetText(CounterText::Format(format, std::to_string(CounterText::RoundToInt(value))));
}

} // namespace Kelvane::CustomTimeline
