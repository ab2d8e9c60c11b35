/*
 * Connects the lose popup's template data to its character skins. InitSkeleton must run before
 * SetSkeleton, which looks the id up in the table the first one fills.
 */
#include "game/ui/losepopup/LosePopupView.h"

#include "engine/anim/AnimFieldCodecs.h"
#include "engine/anim/SkeletonGraphic.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Button.h"

namespace UI::Popup {

void LosePopupView::InitSkeleton()
{
    skinDictionary.Init(skinIDs, skinAssets, "LosePopupView");
}

void LosePopupView::SetSkeleton(const std::string& skeletonID)
{
    skinDictionary.Apply(loseSkeleton.Get(), skeletonID);
}

void LosePopupView::RegisterType()
{
    Engine::ComponentType<LosePopupView> type("LosePopupView");
    RegisterViewFields(type);
    // The two skin lists are registered separately but matched by position, so a template must
    // keep them in the same order.
    type.Field("replayBtn", &LosePopupView::replayBtn)
        .Field("skipBtn", &LosePopupView::skipBtn)
        .Field("nextBtn", &LosePopupView::nextBtn)
        .Field("loseSkeleton", &LosePopupView::loseSkeleton)
        .Field("skinAssets", &LosePopupView::skinAssets)
        .Field("skinIDs", &LosePopupView::skinIDs);
}

} // namespace UI::Popup
