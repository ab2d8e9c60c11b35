/*
 * Binds the rate popup's template fields to the view's members, after those of the base view.
 */
#include "game/ui/ratepopup/RatePopupView.h"

#include "engine/render/RenderFieldCodecs.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIImage.h"

namespace UI::Popup {

void RatePopupView::RegisterType()
{
    Engine::ComponentType<RatePopupView> type("RatePopupView");
    RegisterViewFields(type);
    // Index i must be the same star in starListImg and starListBtn, since the presenter uses the
    // tapped button's index to choose which images to light.
    type.Field("rateBtn", &RatePopupView::rateBtn)
        .Field("notNowBtn", &RatePopupView::notNowBtn)
        .Field("starListImg", &RatePopupView::starListImg)
        .Field("starListBtn", &RatePopupView::starListBtn)
        .Field("starActiveSpt", &RatePopupView::starActiveSpt)
        .Field("starDeActiveSpt", &RatePopupView::starDeActiveSpt);
}

} // namespace UI::Popup
