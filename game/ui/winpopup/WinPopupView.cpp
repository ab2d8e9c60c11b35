/*
 * Links the win popup's template to the calls its presenter makes. The registered fields supply
 * the references and the skin lists; InitSkeleton turns the lists into the table SetSkeleton
 * applies from, so it has to come first. The two sliders are not registered: AssignParam finds
 * them by position and must run before they are read.
 */
#include "game/ui/winpopup/WinPopupView.h"

#include "engine/anim/AnimFieldCodecs.h"
#include "engine/anim/SkeletonGraphic.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIParticleSystem.h"

namespace UI::Popup {

void WinPopupView::InitSkeleton()
{
    skinDictionary.Init(skinIDs, skinAssets, "WinPopupView");
}

void WinPopupView::SetSkeleton(const std::string& skeletonID)
{
    skinDictionary.Apply(winSkeleton.Get(), skeletonID);
}

void WinPopupView::AssignParam()
{
    // Cleared first, so a missing container or slider leaves null rather than a result of an
    // earlier call.
    barProgress = {};
    giftProgress = {};
    Engine::GameObject* container = progressContainer.Get();
    if (container == nullptr) {
        return;
    }
    Engine::Transform& parent = container->transform();
    // The order of the children matters: swapping them in the template swaps the bars, and with a
    // single child only the level bar is found.
    if (parent.ChildCount() > 0) {
        if (auto* slider = parent.GetChild(0).gameObject().GetComponent<Engine::Slider>()) {
            barProgress = Engine::Handle<Engine::Slider>(*slider);
        }
    }
    if (parent.ChildCount() > 1) {
        if (auto* slider = parent.GetChild(1).gameObject().GetComponent<Engine::Slider>()) {
            giftProgress = Engine::Handle<Engine::Slider>(*slider);
        }
    }
}

void WinPopupView::RegisterType()
{
    Engine::ComponentType<WinPopupView> type("WinPopupView");
    RegisterViewFields(type);
    // These names must match the template's own.
    type.Field("nextBtn", &WinPopupView::nextBtn)
        .Field("claimBtn", &WinPopupView::claimBtn)
        .Field("progressContainer", &WinPopupView::progressContainer)
        .Field("plusCoinTxt", &WinPopupView::plusCoinTxt)
        .Field("multiCoinTxt", &WinPopupView::multiCoinTxt)
        .Field("coinTxt", &WinPopupView::coinTxt)
        .Field("winSkeleton", &WinPopupView::winSkeleton)
        .Field("coinFx", &WinPopupView::coinFx)
        .Field("skinAssets", &WinPopupView::skinAssets)
        .Field("skinIDs", &WinPopupView::skinIDs);
}

} // namespace UI::Popup
