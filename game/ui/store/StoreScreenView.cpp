/*
 * Finds the content of a scroll list by its place in the hierarchy and registers the view's
 * references under the names that templates use. The store presenter relies on the first to clear
 * and fill its pages, and reads the references through the view's getters.
 */
#include "game/ui/store/StoreScreenView.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"

namespace UI::Screen {

// The child counts are checked at both levels before GetChild, so a null list or one without a
// viewport or content gives null. The presenter takes that as nothing to clear or build.
Engine::RectTransform* StoreScreenView::ContentOf(const Engine::ScrollRect* list)
{
    if (list == nullptr || list->transform().ChildCount() == 0) {
        return nullptr;
    }
    Engine::Transform& viewport = list->transform().GetChild(0);
    if (viewport.ChildCount() == 0) {
        return nullptr;
    }
    return Engine::RectTransform::Of(viewport.GetChild(0).gameObject());
}

// A reference added to the header needs its own Field line here, or templates cannot fill it. The
// strings are the keys, so renaming one means changing the templates too.
void StoreScreenView::RegisterType()
{
    Engine::ComponentType<StoreScreenView> type("StoreScreenView");
    RegisterViewFields(type);
    type.Field("backBtn", &StoreScreenView::backBtn)
        .Field("coinAmountTxt", &StoreScreenView::coinAmountTxt)
        .Field("decorationScrollView", &StoreScreenView::decorationScrollView)
        .Field("themeScrollView", &StoreScreenView::themeScrollView)
        .Field("decorationNextPageBtn", &StoreScreenView::decorationNextPageBtn)
        .Field("decorationPrePageBtn", &StoreScreenView::decorationPrePageBtn)
        .Field("themeNextPageBtn", &StoreScreenView::themeNextPageBtn)
        .Field("themePrePageBtn", &StoreScreenView::themePrePageBtn)
        .Field("decorationTabBtn1", &StoreScreenView::decorationTabBtn1)
        .Field("themeTabBtn1", &StoreScreenView::themeTabBtn1)
        .Field("decorationTabBtn2", &StoreScreenView::decorationTabBtn2)
        .Field("themeTabBtn2", &StoreScreenView::themeTabBtn2)
        .Field("decorationObj", &StoreScreenView::decorationObj)
        .Field("themeObj", &StoreScreenView::themeObj)
        .Field("watchAdBtn", &StoreScreenView::watchAdBtn)
        .Field("selectBtn", &StoreScreenView::selectBtn)
        .Field("currentItemImg", &StoreScreenView::currentItemImg)
        .Field("shopContainer", &StoreScreenView::shopContainer);
}

} // namespace UI::Screen
