#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace Engine {
class CanvasGroup;
}

// The glow of the older kit's circular bar: on each physics step its canvas group's alpha follows the bar's value
// as 4 x barValue - 3 (kept within 0..1 by the canvas group), so the glow shows over the last quarter of the bar.
class NeoCircleBar : public Engine::Component {
public:
    NeoCircleBar() = default;
    NeoCircleBar(const NeoCircleBar&) = default;

    // Template fields; `barValue` is set in the template or animated by whoever drives the bar.
    float barValue = 0;
    Engine::Handle<Engine::CanvasGroup> warmLight;

    void FixedUpdate() override;

    // Registers NeoCircleBar for templates and scenes: "barValue", "warmLight".
    static void RegisterType();
};
