/*
 * Binds the popup view's handles to the field names that templates use, so the getters return the
 * parts a template filled in. Renaming a string here also means renaming it in the templates.
 */
#include "framework/screenflow/commonscreen/NotificationPopupUIView.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace Kelvane::Scripts::CommonScreen {

void NotificationPopupUIView::RegisterType()
{
    Engine::ComponentType<NotificationPopupUIView> type("NotificationPopupUIView");
    // The fields inherited from BaseView go onto the same type object; the chain below covers only
    // this class's own.
    RegisterViewFields(type);
    type.Field("txtTitle", &NotificationPopupUIView::txtTitle)
        .Field("txtContent", &NotificationPopupUIView::txtContent)
        .Field("btnOk", &NotificationPopupUIView::btnOk)
        .Field("btnOkNotice", &NotificationPopupUIView::btnOkNotice)
        .Field("btnCancel", &NotificationPopupUIView::btnCancel)
        .Field("noticeObj", &NotificationPopupUIView::noticeObj)
        .Field("closeObj", &NotificationPopupUIView::closeObj);
}

} // namespace Kelvane::Scripts::CommonScreen
