/*
 * Registers the loading view's fields under string keys, after those of the base view. Templates
 * refer to the keys, so they must stay in step.
 */
#include "game/ui/loading/LoadingScreenView.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace UI::Screen {

void LoadingScreenView::RegisterType()
{
    Engine::ComponentType<LoadingScreenView> type("LoadingScreenView");
    RegisterViewFields(type);
    type.Field("gameLoadingSld", &LoadingScreenView::gameLoadingSld)
        .Field("percentTxt", &LoadingScreenView::percentTxt);
}

} // namespace UI::Screen
