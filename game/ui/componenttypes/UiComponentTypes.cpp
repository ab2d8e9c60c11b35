#include "game/ui/componenttypes/UiComponentTypes.h"

#include "game/ui/notificationpopup/NotificationPopupView.h"
#include "game/ui/offeritempopup/OfferItemPopupView.h"
#include "game/ui/ratepopup/RatePopupView.h"
#include "game/ui/settingpopup/SettingPopupView.h"

namespace UI {

void RegisterUiComponentTypes()
{
    Popup::NotificationPopupView::RegisterType();
    Popup::RatePopupView::RegisterType();
    Popup::SettingPopupView::RegisterType();
    Popup::OfferItemPopupView::RegisterType();
}

} // namespace UI
