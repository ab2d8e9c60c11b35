/*
 * Moves a UI slider between two values during a timeline clip, with Read supplying the settings
 * and ProcessFrame setting the value from the clip's progress.
 */
#include "framework/screenflow/timeline/SliderBehaviour.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/timeline/Playable.h"
#include "engine/ui/Slider.h"
#include "framework/screenflow/timeline/CurveSettings.h"

namespace Kelvane::CustomTimeline {

void SliderBehaviour::Read(Engine::TimelineParams& params)
{
    params.Read("startValue", startValue);
    params.Read("endValue", endValue);
    ReadCurveSettings(params, curveType, curve);
}

void SliderBehaviour::ProcessFrame(Engine::Playable& playable, const Engine::FrameData&, Engine::Object* playerData)
{
    auto* slider = Engine::ResolveReferenceAs<Engine::Slider>(playerData);
    if (slider == nullptr) {
        return;
    }
    double progress = ClipProgress(curveType, curve, playable);
    // The end may lie below the start: from 10 to 2 at progress 0.25 the slider is set to 8.
    slider->SetValue(startValue + (endValue - startValue) * static_cast<float>(progress));
}

} // namespace Kelvane::CustomTimeline
