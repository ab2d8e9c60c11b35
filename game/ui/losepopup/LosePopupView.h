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
class SkeletonGraphic;
} // namespace Engine

namespace UI::Popup {

// The lose popup's view ("LosePopupView"): replay, skip (a rewarded advert) and next (a level beaten before)
// buttons, the character's skeletal animation and the character skins (skinIDs with their skeleton data in
// skinAssets, entry by entry). The template shows skip and hides next.
class LosePopupView : public Kelvane::Scripts::ScreenFlow::BaseScreen::View::BaseView {
public:
    Engine::Button* ReplayBtn() const { return replayBtn.Get(); }
    Engine::Button* SkipBtn() const { return skipBtn.Get(); }
    Engine::Button* NextBtn() const { return nextBtn.Get(); }
    Engine::SkeletonGraphic* LoseSkeleton() const { return loseSkeleton.Get(); }

    // The skin table rebuilt from skinIDs and skinAssets (ArgumentException for an id listed twice).
    void InitSkeleton();
    // The character takes the skin `skeletonID` when the table has it, and is built again either way.
    void SetSkeleton(const std::string& skeletonID);
    const CharacterSkins& Skins() const { return skinDictionary; }

    std::vector<std::string> skinIDs;
    std::vector<std::shared_ptr<Engine::SkeletonData>> skinAssets;

    // Registers the view for templates: BaseView's fields and "replayBtn", "skipBtn", "nextBtn", "loseSkeleton",
    // "skinAssets", "skinIDs".
    static void RegisterType();

private:
    Engine::Handle<Engine::Button> replayBtn;
    Engine::Handle<Engine::Button> skipBtn;
    Engine::Handle<Engine::Button> nextBtn;
    Engine::Handle<Engine::SkeletonGraphic> loseSkeleton;
    CharacterSkins skinDictionary;
};

} // namespace UI::Popup
