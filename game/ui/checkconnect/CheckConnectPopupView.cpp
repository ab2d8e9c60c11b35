/*
 * Registers the popup's view under the type and field names that templates use, so a renamed
 * string must change in the templates too.
 */
#include "game/ui/checkconnect/CheckConnectPopupView.h"

#include "engine/scene/ComponentRegistry.h"

namespace UI::PopUp {

void CheckConnectPopupView::RegisterType()
{
    Engine::ComponentType<CheckConnectPopupView> type("CheckConnectPopupView");
    RegisterViewFields(type);
    type.Field("reloadBtn", &CheckConnectPopupView::reloadBtn).Field("loadingObj", &CheckConnectPopupView::loadingObj);
}

} // namespace UI::PopUp
