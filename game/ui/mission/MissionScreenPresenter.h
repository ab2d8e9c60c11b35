#pragma once

#include "framework/screenflow/managers/IScreenManager.h"
#include "framework/screenflow/presenter/BaseScreenPresenter.h"
#include "framework/screenflow/presenter/ScreenInfoAttribute.h"
#include "game/model/blueprint/DailyRewardDataBlueprint.h"
#include "game/model/gamedata/GameState.h"
#include "game/model/managers/AudioManager.h"
#include "game/model/managers/CasualSceneDirector.h"
#include "game/ui/common/ButtonListeners.h"
#include "game/ui/mission/MissionScreenView.h"

#include <memory>

namespace Engine {
class Transform;
}

namespace UI::Screen {

// The daily-reward mission screen: a grid of covered cards of which the player picks one. The pick draws a reward
// id weighted by the daily-reward table (the record's Prob in percent), writes it to the console as a bare number,
// marks every card spent and swaps the grid for the reward view; the reward itself is neither granted nor shown.
// Only the home screen's OnMission opens it, and no control of the home screen calls that.
//
// Every opening wires the back button, the cards and a click sound on every button of the view (inactive ones
// too), after taking away what the previous opening wired; Dispose takes them all away. The cards' state (spent,
// grid or reward view) stays with the view from one opening to the next. A daily-reward id missing from the table
// is logged and left out of the draw. Main thread only.
class MissionScreenPresenter
    : public Kelvane::Scripts::ScreenFlow::BaseScreen::Presenter::BaseScreenPresenter<MissionScreenView> {
    using Base = Kelvane::Scripts::ScreenFlow::BaseScreen::Presenter::BaseScreenPresenter<MissionScreenView>;

public:
    static constexpr Kelvane::Scripts::ScreenFlow::BaseScreen::Presenter::ScreenInfoAttribute ScreenInfo{
        "MissionScreenView"};

    using Inject = Engine::Inject<Engine::SignalBus, Kelvane::Scripts::ScreenFlow::Managers::IScreenManager,
                                  Managers::CasualSceneDirector, GameData::GameState,
                                  BlueprintLocal::DailyRewardDataBlueprint, Managers::AudioManager>;

    MissionScreenPresenter(std::shared_ptr<Engine::SignalBus> signalBus,
                           std::shared_ptr<Kelvane::Scripts::ScreenFlow::Managers::IScreenManager> screenManager,
                           std::shared_ptr<Managers::CasualSceneDirector> casualSceneDirector,
                           std::shared_ptr<GameData::GameState> gameState,
                           std::shared_ptr<BlueprintLocal::DailyRewardDataBlueprint> dailyRewardDataBlueprint,
                           std::shared_ptr<Managers::AudioManager> audioManager);
    ~MissionScreenPresenter() override;

    void BindData() override;
    void Dispose() override;

    // The tap on a card: every card spent, one reward id drawn and logged, the grid swapped for the reward view,
    // the tapped card's cover and shade hidden.
    void OnClickBtn(Engine::Transform& card);
    // A daily-reward id drawn with the weights of the table (Prob / 100), -1 when they sum to less than a draw.
    int RandomRewardType() const;
    void OnBackBtn();

private:
    void InitButton();
    void SetUpSelectGird();
    void BindSFXToButton();
    void DisableNotSelectdButton();

    std::shared_ptr<Kelvane::Scripts::ScreenFlow::Managers::IScreenManager> screenManager;
    std::shared_ptr<Managers::CasualSceneDirector> casualSceneDirector;
    std::shared_ptr<GameData::GameState> gameState;
    std::shared_ptr<BlueprintLocal::DailyRewardDataBlueprint> dailyRewardDataBlueprint;
    std::shared_ptr<Managers::AudioManager> audioManager;
    // Kept for the reward that would be granted; nothing reads it.
    int currentReward = 0;
    ButtonListeners listeners;
};

} // namespace UI::Screen
