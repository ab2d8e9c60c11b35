/*
 * Counts a number with decimals in a UI text during a timeline clip and tells listeners each
 * value. Read takes the settings; ProcessFrame interpolates, rounds, writes the text and raises
 * the event, in that order.
 */
#include "framework/screenflow/timeline/RichUITextCounterBehaviour.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/timeline/Playable.h"
#include "engine/ui/Text.h"
#include "framework/screenflow/timeline/CounterText.h"
#include "framework/screenflow/timeline/CurveSettings.h"

namespace Kelvane::CustomTimeline {

void RichUITextCounterBehaviour::Read(Engine::TimelineParams& params)
{
    params.Read("startValue", startValue);
    params.Read("endValue", endValue);
    params.Read("format", format);
    ReadCurveSettings(params, curveType, curve);
}

void RichUITextCounterBehaviour::ProcessFrame(Engine::Playable& playable, const Engine::FrameData& info,
                                              Engine::Object* playerData)
{
    auto* text = Engine::ResolveReferenceAs<Engine::Text>(playerData);
    if (text == nullptr) {
        return;
    }
    double progress = ClipProgress(curveType, curve, playable, info.deltaTime * 0.5);
    float value = startValue + (endValue - startValue) * static_cast<float>(progress);
    // From 0 to 1 at progress 0.1234 this gives 0.123.
    double shown = CounterText::Round(value, 3);
    text->SetText(CounterText::Format(format, CounterText::Number(shown)));
    // Listeners get the rounded number, after the text has been set. Without a bound text the
    // method has already returned, so they hear nothing.
    onUpdate.Invoke(static_cast<float>(shown));
}

} // namespace Kelvane::CustomTimeline
