/*
 * Registers the home view type and ties its template field names to the button handles.
 */
#include "game/ui/home/HomeScreenView.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Button.h"

namespace UI::Screen {

void HomeScreenView::RegisterType()
{
    Engine::ComponentType<HomeScreenView> type("HomeScreenView");
    RegisterViewFields(type);
    // These strings must equal the names used in the templates; the compiler does not catch a
    // mismatch.
    type.Field("settingBtn", &HomeScreenView::settingBtn)
        .Field("playBtn", &HomeScreenView::playBtn)
        .Field("missionBtn", &HomeScreenView::missionBtn)
        .Field("storeBtn", &HomeScreenView::storeBtn)
        .Field("levelBtn", &HomeScreenView::levelBtn)
        .Field("coinBtn", &HomeScreenView::coinBtn);
}

} // namespace UI::Screen
