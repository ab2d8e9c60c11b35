/*
 * Gathers the kit's registrations into one call; a component left out of this list is not
 * registered by it.
 */
#include "game/ui/popupkit/PopupKitComponentTypes.h"

#include "game/ui/popupkit/BasePopup.h"
#include "game/ui/popupkit/LoadingController.h"
#include "game/ui/popupkit/NeoCircleBar.h"
#include "game/ui/popupkit/PopupSetting.h"

void RegisterPopupKitComponentTypes()
{
    BasePopup::RegisterType();
    PopupSetting::RegisterType();
    LoadingController::RegisterType();
    NeoCircleBar::RegisterType();
}
