/*
 * Ties the view's private handles to the string keys under which templates know them, together
 * with the fields inherited from BaseView; the presenter reads the handles back through the
 * getters.
 */
#include "game/ui/mission/MissionScreenView.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"

namespace UI::Screen {

void MissionScreenView::RegisterType()
{
    Engine::ComponentType<MissionScreenView> type("MissionScreenView");
    RegisterViewFields(type);
    type.Field("backBtn", &MissionScreenView::backBtn)
        .Field("selectGridBtnList", &MissionScreenView::selectGridBtnList)
        .Field("selectGridObj", &MissionScreenView::selectGridObj)
        .Field("rewardViewObj", &MissionScreenView::rewardViewObj);
}

} // namespace UI::Screen
