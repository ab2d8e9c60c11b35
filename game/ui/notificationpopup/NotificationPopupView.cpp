/*
 * Links the popup's private handles to their template keys; the key "okBtn" belongs to the handle
 * that the getter OkeBtn returns.
 */
#include "game/ui/notificationpopup/NotificationPopupView.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace UI::Popup {

void NotificationPopupView::RegisterType()
{
    Engine::ComponentType<NotificationPopupView> type("NotificationPopupView");
    RegisterViewFields(type);
    type.Field("titleTxt", &NotificationPopupView::titleTxt)
        .Field("contentTxt", &NotificationPopupView::contentTxt)
        .Field("okBtn", &NotificationPopupView::okBtn);
}

} // namespace UI::Popup
