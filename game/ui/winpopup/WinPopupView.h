#pragma once

#include "engine/anim/SkeletonData.h"
#include "engine/scene/Handle.h"
#include "framework/screenflow/view/BaseView.h"
#include "game/ui/common/CharacterSkins.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Button;
class GameObject;
class SkeletonGraphic;
class Slider;
class Text;
class UIParticleSystem;
} // namespace Engine

namespace UI::Popup {

// The win popup's view ("WinPopupView"): next and claim (the rewarded multiplier) buttons, the progress
// container whose first child carries the level bar's slider and whose second the gift bar's, the coins the level
// pays, the multiplier and the balance, the character's skeletal animation, the coin shower, and the character
// skins (skinIDs with their skeleton data in skinAssets, entry by entry).
class WinPopupView : public Kelvane::Scripts::ScreenFlow::BaseScreen::View::BaseView {
public:
    Engine::Button* NextBtn() const { return nextBtn.Get(); }
    Engine::Button* ClaimBtn() const { return claimBtn.Get(); }
    Engine::GameObject* ProgressContainer() const { return progressContainer.Get(); }
    Engine::Text* PlusCoinTxt() const { return plusCoinTxt.Get(); }
    Engine::Text* MultiCoinTxt() const { return multiCoinTxt.Get(); }
    Engine::Text* CoinTxt() const { return coinTxt.Get(); }
    Engine::SkeletonGraphic* WinSkeleton() const { return winSkeleton.Get(); }
    Engine::UIParticleSystem* CoinFx() const { return coinFx.Get(); }
    // Taken from the progress container by AssignParam; null before it, or when a child has no slider.
    Engine::Slider* BarProgress() const { return barProgress.Get(); }
    Engine::Slider* GiftProgress() const { return giftProgress.Get(); }

    // The skin table rebuilt from skinIDs and skinAssets (ArgumentException for an id listed twice).
    void InitSkeleton();
    // The character takes the skin `skeletonID` when the table has it, and is built again either way.
    void SetSkeleton(const std::string& skeletonID);
    // BarProgress and GiftProgress from the sliders on the progress container's first and second children.
    void AssignParam();
    const CharacterSkins& Skins() const { return skinDictionary; }

    std::vector<std::string> skinIDs;
    std::vector<std::shared_ptr<Engine::SkeletonData>> skinAssets;

    // Registers the view for templates: BaseView's fields and "nextBtn", "claimBtn", "progressContainer",
    // "plusCoinTxt", "multiCoinTxt", "coinTxt", "winSkeleton", "coinFx", "skinAssets", "skinIDs".
    static void RegisterType();

private:
    Engine::Handle<Engine::Button> nextBtn;
    Engine::Handle<Engine::Button> claimBtn;
    Engine::Handle<Engine::GameObject> progressContainer;
    Engine::Handle<Engine::Text> plusCoinTxt;
    Engine::Handle<Engine::Text> multiCoinTxt;
    Engine::Handle<Engine::Text> coinTxt;
    Engine::Handle<Engine::SkeletonGraphic> winSkeleton;
    Engine::Handle<Engine::UIParticleSystem> coinFx;
    CharacterSkins skinDictionary;
    Engine::Handle<Engine::Slider> barProgress;
    Engine::Handle<Engine::Slider> giftProgress;
};

} // namespace UI::Popup
