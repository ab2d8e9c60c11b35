/*
 * Calls RegisterType of each listed component in turn, so that start-up needs a single call while
 * each class keeps its own field names. Only the types listed here are covered:
 * CheckConnectPopupView, for one, has its own RegisterType and is not among them.
 */
#include "game/ui/componenttypes/UiComponentTypes.h"

#include "game/ui/gamescreen/GameScreenView.h"
#include "game/ui/losepopup/LosePopupView.h"
#include "game/ui/notificationpopup/NotificationPopupView.h"
#include "game/ui/offeritempopup/OfferItemPopupView.h"
#include "game/ui/ratepopup/RatePopupView.h"
#include "game/ui/settingpopup/SettingPopupView.h"
#include "game/ui/winpopup/ParticleMove.h"
#include "game/ui/winpopup/WinPopupView.h"

namespace UI {

void RegisterUiComponentTypes()
{
    Popup::NotificationPopupView::RegisterType();
    Popup::RatePopupView::RegisterType();
    Popup::SettingPopupView::RegisterType();
    Popup::OfferItemPopupView::RegisterType();
    Screen::GameScreenView::RegisterType();
    Popup::WinPopupView::RegisterType();
    Popup::LosePopupView::RegisterType();
    Popup::ParticleMove::RegisterType();
}

} // namespace UI
