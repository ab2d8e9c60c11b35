/*
 * Binds the settings popup's template fields to the buttons the presenter reads.
 */
#include "game/ui/settingpopup/SettingPopupView.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Button.h"

namespace UI::Popup {

void SettingPopupView::RegisterType()
{
    Engine::ComponentType<SettingPopupView> type("SettingPopupView");
    // Base view fields join the same type entry, so a template can set both groups on one
    // component.
    RegisterViewFields(type);
    type.Field("closeBtn", &SettingPopupView::closeBtn)
        .Field("soundBtn", &SettingPopupView::soundBtn)
        .Field("musicBtn", &SettingPopupView::musicBtn)
        .Field("vibrateBtn", &SettingPopupView::vibrateBtn)
        .Field("rateBtn", &SettingPopupView::rateBtn);
}

} // namespace UI::Popup
