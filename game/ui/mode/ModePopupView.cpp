/*
 * Publishes the mode chooser's handles under their template keys. The rows need no keys of their
 * own: only their container is registered, and the presenter walks its children by index from
 * there.
 */
#include "game/ui/mode/ModePopupView.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"

namespace UI::Popup {

void ModePopupView::RegisterType()
{
    Engine::ComponentType<ModePopupView> type("ModePopupView");
    RegisterViewFields(type);
    type.Field("closeBtn", &ModePopupView::closeBtn)
        .Field("classicBtn", &ModePopupView::classicBtn)
        .Field("monsterBtn", &ModePopupView::monsterBtn)
        .Field("trapBtn", &ModePopupView::trapBtn)
        .Field("timeLineBtn", &ModePopupView::timeLineBtn)
        .Field("maxMoveBtn", &ModePopupView::maxMoveBtn)
        .Field("modeContainer", &ModePopupView::modeContainer);
}

} // namespace UI::Popup
