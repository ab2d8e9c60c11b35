/*
 * Turns the bar value into the glow's alpha, skipping the step while the handle yields no canvas
 * group.
 */
#include "game/ui/popupkit/NeoCircleBar.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/CanvasGroup.h"

void NeoCircleBar::FixedUpdate()
{
    if (Engine::CanvasGroup* glow = warmLight.Get()) {
        // A value of 0.75 gives 0, 0.9 gives 0.6 and 1 gives 1.
        glow->SetAlpha(4 * barValue - 3);
    }
}

void NeoCircleBar::RegisterType()
{
    Engine::ComponentType<NeoCircleBar>("NeoCircleBar")
        .Field("barValue", &NeoCircleBar::barValue)
        .Field("warmLight", &NeoCircleBar::warmLight);
}
