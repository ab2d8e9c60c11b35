#pragma once

#include "engine/async/Task.h"
#include "engine/core/Lifetime.h"
#include "engine/di/ScopedSignalSubscription.h"
#include "engine/reactive/Disposable.h"
#include "framework/screenflow/presenter/BaseScreenPresenter.h"
#include "framework/screenflow/presenter/ScreenInfoAttribute.h"
#include "game/gameplay/level/ILevelSystem.h"
#include "game/model/attribution/AttributionEvents.h"
#include "game/model/blueprint/MiscParamBlueprint.h"
#include "game/model/gamedata/GameState.h"
#include "game/model/managers/AudioManager.h"
#include "game/model/managers/CasualSceneDirector.h"
#include "game/publishing/AdsManager.h"
#include "game/ui/common/ButtonListeners.h"
#include "game/ui/gamescreen/GameScreenView.h"

#include <memory>
#include <string>

namespace UI::Screen {

// The screen over a level while it is played, the bottom screen of the game scene (the game scene manager opens
// it, without a model, once the game's loading bar is full). It shows "Level <id>" ("Level Bonus" on a bonus
// level), the countdown clock of a timed level and, on a bonus level, the notice with its play and skip buttons.
// Buttons: home loads the home scene; undo shows an interstitial when one is ready, then fires UndoSignal;
// replay asks for an interstitial and builds the level again; hint only clicks; skip wins the level by a
// rewarded advert; play on the notice hides it and starts the clock of a timed bonus level; skip on the notice
// moves on to the next level without reward. Every button clicks.
//
// It ends a level itself in two cases, by stopping the boy, forbidding drawing and firing ShowWinPopupSignal or
// ShowLosePopupSignal (the game scene manager opens the popup): the clock reaching 00:00 (a loss, or a win with
// the coins collected on a bonus level) and the last coin of a bonus level (a win). The clock shows the full
// time at once, counts its first second 2 s later, does not count while an interstitial or rewarded advert it
// asked for is on screen, and counts again when that advert closes or fails (AdsShowDoneSignal). Each title
// redraw (a level build, every open) starts the clock of the current level again from its full time; hiding the
// screen (a blurred popup over it) stops it.
class GameScreenPresenter
    : public Kelvane::Scripts::ScreenFlow::BaseScreen::Presenter::BaseScreenPresenter<GameScreenView> {
    using Base = Kelvane::Scripts::ScreenFlow::BaseScreen::Presenter::BaseScreenPresenter<GameScreenView>;

public:
    static constexpr Kelvane::Scripts::ScreenFlow::BaseScreen::Presenter::ScreenInfoAttribute ScreenInfo{
        "GameScreenView"};
    static constexpr const char* LevelTxtPrefix = "Level";
    static constexpr const char* BonusLevelTitle = "Level Bonus";

    using Inject = Engine::Inject<Engine::SignalBus, GameData::GameState, Systems::ILevelSystem, Publishing::AdsManager,
                                  Publishing::AttributionEvents, Managers::CasualSceneDirector, Managers::AudioManager,
                                  BlueprintLocal::MiscParamBlueprint>;

    GameScreenPresenter(std::shared_ptr<Engine::SignalBus> signalBus, std::shared_ptr<GameData::GameState> gameState,
                        std::shared_ptr<Systems::ILevelSystem> levelSystem,
                        std::shared_ptr<Publishing::AdsManager> adsManager,
                        std::shared_ptr<Publishing::AttributionEvents> attributionEvents,
                        std::shared_ptr<Managers::CasualSceneDirector> sceneDirector,
                        std::shared_ptr<Managers::AudioManager> audioManager,
                        std::shared_ptr<BlueprintLocal::MiscParamBlueprint> miscParam);

    void BindData() override;
    Engine::Task<void> CloseViewAsync() override;
    void Dispose() override;

    // The clock text of `seconds`: "0<minutes>:<seconds, two digits>" (75 -> "01:15", 600 -> "010:00").
    static std::string ConvertSecondToMinute(int seconds);

    // The title of the current level, and its clock and notice set up again.
    void ChangeLevelText();
    // The clock hidden and stopped; then the notice on a bonus level, else the clock of a timed level started.
    void ActionIfIsBonusLevel();
    // The end of a level by the clock or the last bonus coin (once; later calls do nothing).
    void CompletedCooldown();
    void PlusCoin();
    void InterDone();

    void OnHome();
    void OnUndo();
    void OnReplay();
    void OnHint() {}
    void HideBonusNotify();
    void OnSkipBtnForBonus();
    void OnSkipBtn();
    // The rewarded skip has paid: the level counts as won.
    void SkipLevelAction();

    // State, for tests.
    int TimeCountDown() const { return timeCountDown; }
    bool IsPauseClock() const { return isPauseClock; }
    bool IsEnd() const { return isEnd; }
    bool IsClockRunning() const { return !clock.IsDisposed(); }

private:
    void InitButton();
    Engine::Task<void> StartClock(Engine::LifetimeToken run);
    void InitClock();
    void DisposeClock();
    void ShowClockText(bool shown);
    void SetBonusNotifyShown(bool shown);
    bool IsBonusLevel() const;

    std::shared_ptr<GameData::GameState> gameState;
    std::shared_ptr<Systems::ILevelSystem> levelSystem;
    std::shared_ptr<Publishing::AdsManager> adsManager;
    std::shared_ptr<Publishing::AttributionEvents> attributionEvents;
    std::shared_ptr<Managers::CasualSceneDirector> sceneDirector;
    std::shared_ptr<Managers::AudioManager> audioManager;
    std::shared_ptr<BlueprintLocal::MiscParamBlueprint> miscParam;

    ButtonListeners listeners;
    Engine::ScopedSignalSubscription generateLevelSubscription;
    Engine::ScopedSignalSubscription eatCoinSubscription;
    Engine::ScopedSignalSubscription adsDoneSubscription;
    // The clock's ticks; a clock's start (its 1 s wait) ends with clockRun.
    Engine::Disposable clock;
    Engine::Lifetime clockRun;
    int timeCountDown = 0;
    bool isPauseClock = false;
    bool isEnd = true;
};

} // namespace UI::Screen
