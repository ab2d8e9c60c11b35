#pragma once

#include "engine/async/Task.h"
#include "framework/screenflow/presenter/BasePopupPresenter.h"
#include "framework/screenflow/presenter/PopupInfoAttribute.h"
#include "game/gameplay/level/ILevelSystem.h"
#include "game/model/attribution/AttributionEvents.h"
#include "game/model/blueprint/ClassicLevelDataBlueprint.h"
#include "game/model/gamedata/GameState.h"
#include "game/model/localdata/UserLocalData.h"
#include "game/model/managers/ApplicationManager.h"
#include "game/model/managers/AudioManager.h"
#include "game/model/shop/ShopHelper.h"
#include "game/publishing/AdsManager.h"
#include "game/ui/common/ButtonListeners.h"
#include "game/ui/winpopup/WinModel.h"
#include "game/ui/winpopup/WinPopupView.h"

#include <memory>

namespace UI::Popup {

// The popup after a won level, opened by the game scene manager with a WinModel:
//     screenManager->OpenScreen<WinPopupPresenter>(std::make_shared<WinModel>(WinModel{followUp}));
// Opening it shows the balance, the coins the level pays (plusCoin: the CoinReward of the classic level at the
// player's frontier plus the coins collected; on a bonus level the coins collected), a multiplier (x2 to x5 at
// random; x5 on a bonus level), the progress toward the next gift level (hidden on a bonus level; 0 when the
// two gift levels are the same) and the level's character, and moves the game on to the next level at once
// (GameState::OnNextLevel); "victory2" plays 0.8 s later.
//
// The player leaves it by next (plusCoin), by claim (a rewarded advert: plusCoin x the multiplier once it has
// paid; without the network plusCoin at once; with no advert ready nothing happens), or by a tap outside or the
// back key (as next, without an advert). Then the coin shower plays and the balance counts up for 2 s, the popup
// closes, pays the coins once (ShopHelper::AddCoin, the collected coins cleared) and runs the model's
// NextStepAction, or builds the next level when it has none. Every button clicks.
class WinPopupPresenter
    : public Kelvane::Scripts::ScreenFlow::BaseScreen::Presenter::BasePopupPresenter<WinPopupView, WinModel> {
    using Base = Kelvane::Scripts::ScreenFlow::BaseScreen::Presenter::BasePopupPresenter<WinPopupView, WinModel>;

public:
    static constexpr Kelvane::Scripts::ScreenFlow::BaseScreen::Presenter::PopupInfoAttribute PopupInfo{
        "WinPopupView", true, true, true};
    static constexpr const char* VictorySound = "victory2";
    static constexpr float ProgressLoadDuration = 1;
    static constexpr int MinMultipleValue = 2;
    static constexpr int MaxMultipleValue = 5;
    static constexpr double VictorySoundDelay = 0.8;
    static constexpr double CoinFxLead = 1;
    static constexpr float CoinCountDuration = 1;
    static constexpr double CoinCountWait = 1;

    using Inject = Engine::Inject<Engine::SignalBus, Kelvane::Scripts::ILogService, GameData::GameState,
                                  Systems::ILevelSystem, Publishing::AdsManager, Managers::ApplicationManager,
                                  Publishing::AttributionEvents, BlueprintLocal::ClassicLevelDataBlueprint,
                                  GameData::UserLocalData, UI::PopUp::Shop::ShopHelper, Managers::AudioManager>;

    WinPopupPresenter(std::shared_ptr<Engine::SignalBus> signalBus,
                      std::shared_ptr<Kelvane::Scripts::ILogService> logService,
                      std::shared_ptr<GameData::GameState> gameState,
                      std::shared_ptr<Systems::ILevelSystem> levelSystem,
                      std::shared_ptr<Publishing::AdsManager> adsManager,
                      std::shared_ptr<Managers::ApplicationManager> applicationManager,
                      std::shared_ptr<Publishing::AttributionEvents> attributionEvents,
                      std::shared_ptr<BlueprintLocal::ClassicLevelDataBlueprint> classicLevelData,
                      std::shared_ptr<GameData::UserLocalData> userLocalData,
                      std::shared_ptr<UI::PopUp::Shop::ShopHelper> shopHelper,
                      std::shared_ptr<Managers::AudioManager> audioManager);

    void BindData(WinModel& model) override;
    // A close from outside the popup (a tap outside, the back key) goes on as next does.
    Engine::Task<void> CloseViewAsync() override;
    void Dispose() override;

    void OnClaimReward();
    void OnNextLevel();
    // The rewarded advert has paid: the coins are multiplied, then counted.
    void OnRewardSucceed();

    // The progress toward the next gift level: (frontier - last gift level) / (next gift level - last gift
    // level), 0 when the two gift levels are the same.
    static float GiftProgressValue(int maxUnlockLevel, int lastGiftLevel, int nextGiftLevel);

    int MultiCoin() const { return multiCoin; }
    int PlusCoin() const { return plusCoin; }
    int ProgressVal = 0;
    // The coin animation has started (no button takes a tap any more).
    bool IsCounting() const { return counting; }

private:
    Engine::Task<void> PlayVictory();
    Engine::Task<void> ShowCoinFx();
    // Closes, pays once and hands over (the follow-up or the next level's build).
    void ClosePopup();
    void Pay();
    // The classic reward of the level at the frontier; 0, logged, when there is none or it is below zero.
    int FrontierReward();

    std::shared_ptr<GameData::GameState> gameState;
    std::shared_ptr<Systems::ILevelSystem> levelSystem;
    std::shared_ptr<Publishing::AdsManager> adsManager;
    std::shared_ptr<Managers::ApplicationManager> applicationManager;
    std::shared_ptr<Publishing::AttributionEvents> attributionEvents;
    std::shared_ptr<BlueprintLocal::ClassicLevelDataBlueprint> classicLevelData;
    std::shared_ptr<GameData::UserLocalData> userLocalData;
    std::shared_ptr<UI::PopUp::Shop::ShopHelper> shopHelper;
    std::shared_ptr<Managers::AudioManager> audioManager;

    ButtonListeners listeners;
    int multiCoin = 0;
    int plusCoin = 0;
    float shownBalance = 0;
    bool counting = false;
    bool closing = false;
    bool paid = true;
};

} // namespace UI::Popup
