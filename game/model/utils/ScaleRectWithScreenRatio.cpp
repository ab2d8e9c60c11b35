/*
 * Makes a UI rectangle square, with a side that follows the screen's height-to-width ratio. The
 * rectangle is looked up once on waking and reused at each enabling, so a change of screen size
 * shows only after the next enabling.
 */
#include "game/model/utils/ScaleRectWithScreenRatio.h"

#include "engine/platform/Device.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace Utils {

void ScaleRectWithScreenRatio::Awake()
{
    rect = Engine::RectTransform::Of(gameObject());
}

void ScaleRectWithScreenRatio::OnEnable()
{
    Engine::RectTransform* own = rect.Get();
    const int width = Engine::Device::ScreenWidth();
    if (own == nullptr || width <= 0) {
        return;
    }
    // The cast keeps the ratio's fraction: height 1920, width 1080 and the default fields give 1 x
    // 1.778 x 100, about 177.8.
    const float side = scaleValue * (static_cast<float>(Engine::Device::ScreenHeight()) / width) * defaultSize;
    own->SetSizeDelta({side, side});
}

void ScaleRectWithScreenRatio::RegisterType()
{
    Engine::ComponentType<ScaleRectWithScreenRatio>("ScaleRectWithScreenRatio")
        .Field("scaleValue", &ScaleRectWithScreenRatio::scaleValue)
        .Field("defaultSize", &ScaleRectWithScreenRatio::defaultSize);
}

} // namespace Utils
