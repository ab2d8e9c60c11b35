#pragma once

#include "framework/screenflow/presenter/BasePopupPresenter.h"
#include "framework/screenflow/presenter/PopupInfoAttribute.h"
#include "game/model/blueprint/ModeDataBlueprint.h"
#include "game/model/gamedata/GameState.h"
#include "game/model/localdata/GameMode.h"
#include "game/model/localdata/UserLocalData.h"
#include "game/model/managers/AudioManager.h"
#include "game/model/managers/CasualSceneDirector.h"
#include "game/ui/common/ButtonListeners.h"
#include "game/ui/mode/ModePopupView.h"

#include <memory>
#include <vector>

namespace Engine {
class Button;
class GameObject;
} // namespace Engine

namespace UI::Popup {

// The game-mode chooser: a popup under the overlay root, without blur and not closed by a tap outside. Each mode
// row is locked or playable by the mode table (row i is ModeID i + 1); a playable row's play button starts the
// game scene, a locked row's select button takes no taps and its label turns grey ("#B4B4B4"). Every one of the
// five mode buttons selects the classic mode and highlights itself; at each opening the classic button is
// highlighted whatever mode is stored. The classic button's slider and its fill fade in to the classic progress
// (MaxUnlockLevel over the number of classic levels) in progressDuration seconds. Only the home screen's OnMode
// opens it, and no control of the home screen calls that.
//
// Every opening wires the buttons and a click sound on every button of the view (inactive ones too), after
// taking away what the previous opening wired; Dispose takes them all away. A row without a mode record stays
// locked, with a warning. Main thread only.
class ModePopupPresenter
    : public Kelvane::Scripts::ScreenFlow::BaseScreen::Presenter::BasePopupPresenter<ModePopupView> {
    using Base = Kelvane::Scripts::ScreenFlow::BaseScreen::Presenter::BasePopupPresenter<ModePopupView>;

public:
    static constexpr Kelvane::Scripts::ScreenFlow::BaseScreen::Presenter::PopupInfoAttribute PopupInfo{
        "ModePopupView", false, false, true};
    // The colour of a locked mode's label.
    static constexpr const char* LockedLabelColor = "#B4B4B4";

    using Inject = Engine::Inject<Engine::SignalBus, Managers::CasualSceneDirector, GameData::GameState,
                                  BlueprintLocal::ModeDataBlueprint, GameData::UserLocalData, Managers::AudioManager>;

    ModePopupPresenter(std::shared_ptr<Engine::SignalBus> signalBus,
                       std::shared_ptr<Managers::CasualSceneDirector> casualSceneDirector,
                       std::shared_ptr<GameData::GameState> gameState,
                       std::shared_ptr<BlueprintLocal::ModeDataBlueprint> modeDataBlueprint,
                       std::shared_ptr<GameData::UserLocalData> userLocalData,
                       std::shared_ptr<Managers::AudioManager> audioManager);
    ~ModePopupPresenter() override;

    void BindData() override;
    void Dispose() override;

    // Hides every highlight, shows `button`'s (its child 2) and stores `mode` as the current mode.
    void SetMode(GameData::GameMode mode, Engine::Button& button);
    void OnPlayBtn();
    void OnCloseBtn();

    // Seconds of the classic progress tween.
    float progressDuration = 1;
    // The rows' highlights, gathered at each opening.
    std::vector<Engine::Handle<Engine::GameObject>> highLightList;
    // Nothing reads it.
    float progressLoadDuration = 0;

private:
    void InitButton();
    void SetPlayableMode();
    void SetDisableHighLight();
    void DisableHighLights();
    void HighLightOnStart();
    void DisplayProgressBar();
    void BindSFXToButton();

    std::shared_ptr<Managers::CasualSceneDirector> casualSceneDirector;
    std::shared_ptr<GameData::GameState> gameState;
    std::shared_ptr<BlueprintLocal::ModeDataBlueprint> modeDataBlueprint;
    std::shared_ptr<GameData::UserLocalData> userLocalData;
    std::shared_ptr<Managers::AudioManager> audioManager;
    ButtonListeners listeners;
};

} // namespace UI::Popup
