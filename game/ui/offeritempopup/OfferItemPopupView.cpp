/*
 * Binds the view's handles to the field names that templates use, so that the getters can return
 * the wired objects.
 */
#include "game/ui/offeritempopup/OfferItemPopupView.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIParticleSystem.h"

namespace UI::Popup {

void OfferItemPopupView::RegisterType()
{
    Engine::ComponentType<OfferItemPopupView> type("OfferItemPopupView");
    // Adds the inherited view fields to the same type object, which the calls below then extend.
    RegisterViewFields(type);
    // Each string is the key a template stores its reference under, so renaming one here means
    // changing the templates as well.
    type.Field("titleTxt", &OfferItemPopupView::titleTxt)
        .Field("tryItBtn", &OfferItemPopupView::tryItBtn)
        .Field("buyBtn", &OfferItemPopupView::buyBtn)
        .Field("priceTxt", &OfferItemPopupView::priceTxt)
        .Field("closeBtn", &OfferItemPopupView::closeBtn)
        .Field("backgroundImg", &OfferItemPopupView::backgroundImg)
        .Field("decorObj", &OfferItemPopupView::decorObj)
        .Field("targetSprite", &OfferItemPopupView::targetSprite)
        .Field("themeObj", &OfferItemPopupView::themeObj)
        .Field("themeImg", &OfferItemPopupView::themeImg)
        .Field("lightFx", &OfferItemPopupView::lightFx);
}

} // namespace UI::Popup
