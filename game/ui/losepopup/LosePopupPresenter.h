#pragma once

#include "engine/async/Task.h"
#include "framework/screenflow/presenter/BasePopupPresenter.h"
#include "framework/screenflow/presenter/PopupInfoAttribute.h"
#include "game/gameplay/level/ILevelSystem.h"
#include "game/model/attribution/AttributionEvents.h"
#include "game/model/gamedata/GameState.h"
#include "game/model/localdata/UserLocalData.h"
#include "game/model/managers/ApplicationManager.h"
#include "game/model/managers/AudioManager.h"
#include "game/publishing/AdsManager.h"
#include "game/ui/common/ButtonListeners.h"
#include "game/ui/losepopup/LosePopupModel.h"
#include "game/ui/losepopup/LosePopupView.h"

#include <memory>

namespace UI::Popup {

// The popup after a lost level, opened by the game scene manager with a LosePopupModel:
//     screenManager->OpenScreen<LosePopupPresenter>(std::make_shared<LosePopupModel>(LosePopupModel{followUp}));
// It shows the level's character; "fail" plays 0.5 s after it opens. On a level at the player's frontier it
// offers replay and skip (a rewarded advert: once it has paid, the level counts as passed; without the network
// skip acts as replay; with no advert ready nothing happens); on a level beaten before, replay and next (free).
// Replay builds the same level again; next and a paid skip move the game on to the next level and build it.
// Either way the popup closes first, once per open, and the model's NextStepAction, when set, runs in place of
// the build. A tap outside or the back key go on as next does on a level beaten before, else as replay (never
// as a skip without its advert). Every button clicks.
class LosePopupPresenter
    : public Kelvane::Scripts::ScreenFlow::BaseScreen::Presenter::BasePopupPresenter<LosePopupView, LosePopupModel> {
    using Base = Kelvane::Scripts::ScreenFlow::BaseScreen::Presenter::BasePopupPresenter<LosePopupView, LosePopupModel>;

public:
    static constexpr Kelvane::Scripts::ScreenFlow::BaseScreen::Presenter::PopupInfoAttribute PopupInfo{
        "LosePopupView", true, true, true};
    static constexpr const char* FailSound = "fail";
    static constexpr double FailSoundDelay = 0.5;

    using Inject = Engine::Inject<Engine::SignalBus, Kelvane::Scripts::ILogService, GameData::GameState,
                                  Systems::ILevelSystem, Managers::ApplicationManager, Publishing::AdsManager,
                                  Managers::AudioManager, GameData::UserLocalData, Publishing::AttributionEvents>;

    LosePopupPresenter(std::shared_ptr<Engine::SignalBus> signalBus,
                       std::shared_ptr<Kelvane::Scripts::ILogService> logService,
                       std::shared_ptr<GameData::GameState> gameState,
                       std::shared_ptr<Systems::ILevelSystem> levelSystem,
                       std::shared_ptr<Managers::ApplicationManager> applicationManager,
                       std::shared_ptr<Publishing::AdsManager> adsManager,
                       std::shared_ptr<Managers::AudioManager> audioManager,
                       std::shared_ptr<GameData::UserLocalData> userLocalData,
                       std::shared_ptr<Publishing::AttributionEvents> attributionEvents);

    void BindData(LosePopupModel& model) override;
    // A close from outside the popup (a tap outside, the back key) goes on as next or replay does.
    Engine::Task<void> CloseViewAsync() override;
    void Dispose() override;

    void OnReplayLevel();
    void OnSkipLevel();
    // Next, or the rewarded skip once it has paid: on to the next level.
    void SkipLevelAction();

    // The level lost was beaten before (below the frontier): next is offered in place of skip.
    bool IsBeatenLevel() const;

private:
    Engine::Task<void> PlayFail();
    // Closes the popup once per open; false when it had been closed already.
    bool CloseOnce();
    void HandOver();

    std::shared_ptr<GameData::GameState> gameState;
    std::shared_ptr<Systems::ILevelSystem> levelSystem;
    std::shared_ptr<Managers::ApplicationManager> applicationManager;
    std::shared_ptr<Publishing::AdsManager> adsManager;
    std::shared_ptr<Managers::AudioManager> audioManager;
    std::shared_ptr<GameData::UserLocalData> userLocalData;
    std::shared_ptr<Publishing::AttributionEvents> attributionEvents;

    ButtonListeners listeners;
    bool closed = true;
};

} // namespace UI::Popup
