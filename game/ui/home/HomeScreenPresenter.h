#pragma once

#include "engine/di/ScopedSignalSubscription.h"
#include "framework/screenflow/managers/IScreenManager.h"
#include "framework/screenflow/presenter/BaseScreenPresenter.h"
#include "framework/screenflow/presenter/ScreenInfoAttribute.h"
#include "game/model/localdata/UserLocalData.h"
#include "game/model/managers/AudioManager.h"
#include "game/model/managers/CasualSceneDirector.h"
#include "game/ui/common/ButtonListeners.h"
#include "game/ui/home/HomeScreenView.h"

#include <memory>

namespace UI::Screen {

// The home screen, the menu of the home scene: play starts the game scene on the current level, the store and
// the coin counter open the store, the level button the level-select screen and settings the settings popup; the
// counter follows the balance (CoinAmountUpdateSignal) while the screen is bound. The mission button does
// nothing; OnMission and OnMode open the daily-reward mission screen and the game-mode popup, and no control
// calls them. Every button clicks once, the mission button too (its click sound goes with the others on Dispose). It is
// hidden (and its listeners taken off) while the store or the level select is shown over it, and bound again when it
// comes back.
class HomeScreenPresenter
    : public Kelvane::Scripts::ScreenFlow::BaseScreen::Presenter::BaseScreenPresenter<HomeScreenView> {
    using Base = Kelvane::Scripts::ScreenFlow::BaseScreen::Presenter::BaseScreenPresenter<HomeScreenView>;

public:
    static constexpr Kelvane::Scripts::ScreenFlow::BaseScreen::Presenter::ScreenInfoAttribute ScreenInfo{
        "HomeScreenView"};

    using Inject = Engine::Inject<Engine::SignalBus, Kelvane::Scripts::ScreenFlow::Managers::IScreenManager,
                                  Managers::AudioManager, GameData::UserLocalData, Managers::CasualSceneDirector>;

    HomeScreenPresenter(std::shared_ptr<Engine::SignalBus> signalBus,
                        std::shared_ptr<Kelvane::Scripts::ScreenFlow::Managers::IScreenManager> screenManager,
                        std::shared_ptr<Managers::AudioManager> audioManager,
                        std::shared_ptr<GameData::UserLocalData> userLocalData,
                        std::shared_ptr<Managers::CasualSceneDirector> sceneDirector);

    void BindData() override;
    void Dispose() override;

    void UpdateCoinArchived();
    void OnPlay();
    Engine::Task<void> OnSetting();
    Engine::Task<void> OnStore();
    Engine::Task<void> OnLevel();
    Engine::Task<void> OnMission();
    Engine::Task<void> OnMode();

private:
    std::shared_ptr<Kelvane::Scripts::ScreenFlow::Managers::IScreenManager> screenManager;
    std::shared_ptr<Managers::AudioManager> audioManager;
    std::shared_ptr<GameData::UserLocalData> userLocalData;
    std::shared_ptr<Managers::CasualSceneDirector> sceneDirector;
    ButtonListeners listeners;
    Engine::ScopedSignalSubscription coinSubscription;
};

} // namespace UI::Screen
