/*
 * Runs the game screen: its buttons, the level title, the countdown of timed levels and the end of
 * a level by time or by coins. A newly generated level goes through ChangeLevelText, which resets
 * the clock and either shows the bonus notice or starts the countdown. Time running out and the
 * last coin of a bonus level meet in CompletedCooldown, which asks for the win or lose popup.
 * Three members carry the state between them: isEnd blocks a second ending, isPauseClock holds
 * back ticks during an advert, and clockRun cancels a start that is still waiting.
 */
#include "game/ui/gamescreen/GameScreenPresenter.h"

#include "engine/async/Awaitables.h"
#include "engine/reactive/Observable.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/model/signals/AdsShowDoneSignal.h"
#include "game/model/signals/EatCoinSignal.h"
#include "game/model/signals/GenerateLevelSignal.h"
#include "game/model/signals/PlayerStopSignal.h"
#include "game/model/signals/SetCanDrawSignal.h"
#include "game/model/signals/ShowLosePopupSignal.h"
#include "game/model/signals/ShowWinPopupSignal.h"
#include "game/model/signals/UndoSignal.h"

namespace UI::Screen {

GameScreenPresenter::GameScreenPresenter(
    std::shared_ptr<Engine::SignalBus> signalBus, std::shared_ptr<GameData::GameState> state,
    std::shared_ptr<Systems::ILevelSystem> levels, std::shared_ptr<Publishing::AdsManager> ads,
    std::shared_ptr<Publishing::AttributionEvents> attribution, std::shared_ptr<Managers::CasualSceneDirector> director,
    std::shared_ptr<Managers::AudioManager> audio, std::shared_ptr<BlueprintLocal::MiscParamBlueprint> misc)
    : Base(std::move(signalBus)), gameState(std::move(state)), levelSystem(std::move(levels)),
      adsManager(std::move(ads)), attributionEvents(std::move(attribution)), sceneDirector(std::move(director)),
      audioManager(std::move(audio)), miscParam(std::move(misc))
{
}

void GameScreenPresenter::BindData()
{
    // A repeated open binds again: the listeners of the last one go first.
    listeners.RemoveAll();
    InitButton();
    // Called directly once, because a level generated before the subscription below sends this
    // screen no signal.
    ChangeLevelText();
    listeners.AddClickSounds(View->gameObject(), *audioManager, PresenterToken());
    generateLevelSubscription = signalBus->SubscribeScoped<Signals::GenerateLevelSignal>([this] { ChangeLevelText(); });
    eatCoinSubscription = signalBus->SubscribeScoped<Signals::EatCoinSignal>([this] { PlusCoin(); });
    adsDoneSubscription = signalBus->SubscribeScoped<Signals::Ads::AdsShowDoneSignal>([this] { InterDone(); });
}

void GameScreenPresenter::InitButton()
{
    const Engine::LifetimeToken owner = PresenterToken();
    listeners.Add(
        View->HomeBtn(), [this] { OnHome(); }, owner);
    listeners.Add(
        View->UndoBtn(), [this] { OnUndo(); }, owner);
    listeners.Add(
        View->ReplayBtn(), [this] { OnReplay(); }, owner);
    listeners.Add(
        View->HintBtn(), [this] { OnHint(); }, owner);
    listeners.Add(
        View->PlayBtnForBonus(), [this] { HideBonusNotify(); }, owner);
    listeners.Add(
        View->SkipBtnForBonus(), [this] { OnSkipBtnForBonus(); }, owner);
    listeners.Add(
        View->SkipBtn(), [this] { OnSkipBtn(); }, owner);
}

Engine::Task<void> GameScreenPresenter::CloseViewAsync()
{
    // The task is passed on, not awaited, so the clock stops now and not when the closing has
    // finished.
    Engine::Task<void> close = Base::CloseViewAsync();
    DisposeClock();
    return close;
}

void GameScreenPresenter::Dispose()
{
    Base::Dispose();
    // A CompletedCooldown that still comes after this fires nothing.
    isEnd = true;
    listeners.RemoveAll();
    DisposeClock();
    generateLevelSubscription.Reset();
    eatCoinSubscription.Reset();
    adsDoneSubscription.Reset();
}

std::string GameScreenPresenter::ConvertSecondToMinute(int seconds)
{
    // From 0 to 599 seconds the text has the form 0m:ss. For 125 the rest is 5, padded to "05",
    // and 125 / 60 is 2, which gives "02:05".
    const int rest = seconds % 60;
    const std::string secondsPart = rest >= 10 ? std::to_string(rest) : "0" + std::to_string(rest);
    return "0" + std::to_string(seconds / 60) + ":" + secondsPart;
}

bool GameScreenPresenter::IsBonusLevel() const
{
    // No level data reads as a classic level. A true answer also means that CurrentLevelData is
    // set, which PlusCoin relies on when it reads CoinReward.
    return gameState->CurrentLevelData && gameState->CurrentLevelData->IsBonusLevel;
}

void GameScreenPresenter::ChangeLevelText()
{
    // The new level counts as ended until InitClock clears the flag, so a leftover time-out cannot
    // end it.
    isEnd = true;
    ActionIfIsBonusLevel();
    if (Engine::Text* title = View ? View->LevelTxt() : nullptr) {
        const int id = gameState->CurrentLevelData ? gameState->CurrentLevelData->LevelID : 0;
        title->SetText(IsBonusLevel() ? BonusLevelTitle : std::string(LevelTxtPrefix) + " " + std::to_string(id));
    }
}

void GameScreenPresenter::ActionIfIsBonusLevel()
{
    // Whatever the last level left is hidden and stopped first. A bonus level then returns without
    // a clock: its countdown waits for HideBonusNotify, behind the notice's play button.
    ShowClockText(false);
    DisposeClock();
    if (IsBonusLevel()) {
        SetBonusNotifyShown(true);
        return;
    }
    // The notice belongs to bonus levels only: left up over a classic level its skip would pass that level.
    SetBonusNotifyShown(false);
    if (gameState->CurrentLevelData && gameState->CurrentLevelData->Timer > 0) {
        // The token has to be taken after DisposeClock, which ends the tokens handed out before
        // it.
        StartClock(clockRun.Token()).Forget();
    }
}

Engine::Task<void> GameScreenPresenter::StartClock(Engine::LifetimeToken run)
{
    // Ties this coroutine to its run: if DisposeClock ends the run during the delay below,
    // InitClock is not reached.
    co_await Engine::BindLifetime(run);
    timeCountDown = gameState->CurrentLevelData ? gameState->CurrentLevelData->Timer : 0;
    if (Engine::Text* text = View ? View->ClockTxt() : nullptr) {
        text->SetText(ConvertSecondToMinute(timeCountDown));
    }
    ShowClockText(true);
    // The full time stands for this second and for the clock's first interval, so a Timer of 30
    // changes to 29 about two seconds after it appears.
    co_await Engine::Delay(1.0);
    InitClock();
}

void GameScreenPresenter::InitClock()
{
    // Drops a clock that is still running, so that two never count down the same time.
    clock.Dispose();
    isEnd = false;
    // A clock that starts under an advert (the interstitial of a replay) waits for it to close.
    isPauseClock = adsManager->IsShowingFullScreenAd();
    // Ticks during a pause are dropped, not saved up: a clock paused at 12 goes on from 12,
    // however long the advert was.
    clock =
        Engine::Observable::Interval(1.0).Where([this](int64_t) { return !isPauseClock; }).Subscribe([this](int64_t) {
            --timeCountDown;
            if (Engine::Text* text = View ? View->ClockTxt() : nullptr) {
                text->SetText(ConvertSecondToMinute(timeCountDown));
            }
            if (timeCountDown <= 0) {
                CompletedCooldown();
            }
        });
}

void GameScreenPresenter::DisposeClock()
{
    clock.Dispose();
    // A start still in its first second does not start.
    clockRun.End();
}

void GameScreenPresenter::ShowClockText(bool shown)
{
    if (Engine::Text* text = View ? View->ClockTxt() : nullptr) {
        text->gameObject().SetActive(shown);
    }
}

void GameScreenPresenter::SetBonusNotifyShown(bool shown)
{
    if (Engine::GameObject* notice = View ? View->BonusNotify() : nullptr) {
        notice->SetActive(shown);
    }
}

void GameScreenPresenter::CompletedCooldown()
{
    // A clock still in its first second does not start after the end either.
    DisposeClock();
    if (isEnd) {
        return;
    }
    // Set before the signals go out, so a handler that leads back here does not end the level
    // twice.
    isEnd = true;
    signalBus->Fire(Signals::PlayerStopSignal{});
    signalBus->Fire(Signals::SetCanDrawSignal{false});
    // Running out of time wins a bonus level and loses a classic one.
    if (IsBonusLevel()) {
        signalBus->Fire(Signals::ShowWinPopupSignal{});
    } else {
        signalBus->Fire(Signals::ShowLosePopupSignal{});
    }
}

void GameScreenPresenter::PlusCoin()
{
    if (!IsBonusLevel()) {
        return;
    }
    const int perCoin = miscParam->CollectCoinToAdd;
    // With 5 per coin and 15 collected, 3 coins were picked, which ends a level whose CoinReward
    // is 3. A value of 0 per coin counts as none picked and avoids the division by zero.
    const int picked = perCoin != 0 ? gameState->CoinCollected / perCoin : 0;
    if (picked == gameState->CurrentLevelData->CoinReward) {
        // On a bonus level without a running clock isEnd is still true, and CompletedCooldown
        // would return without a popup.
        isEnd = false;
        CompletedCooldown();
    }
}

void GameScreenPresenter::InterDone()
{
    isPauseClock = false;
}

void GameScreenPresenter::OnHome()
{
    sceneDirector->LoadHomeScene();
}

void GameScreenPresenter::OnUndo()
{
    if (adsManager->IsInterReady()) {
        adsManager->ShowInterstitialAds();
        // Paused only while the advert is really on screen (the bridge's own spacing may still refuse it).
        isPauseClock = isPauseClock || adsManager->IsShowingFullScreenAd();
    }
    signalBus->Fire(Signals::UndoSignal{});
}

void GameScreenPresenter::OnReplay()
{
    adsManager->ShowInterstitialAds();
    ActionIfIsBonusLevel();
    levelSystem->ReGenerateLevel();
}

void GameScreenPresenter::HideBonusNotify()
{
    SetBonusNotifyShown(false);
    if (gameState->CurrentLevelData && gameState->CurrentLevelData->Timer > 0) {
        // A start may already be waiting, for instance when OnSkipBtnForBonus has moved on to a
        // timed level; ending it leaves a single countdown.
        DisposeClock();
        StartClock(clockRun.Token()).Forget();
    }
}

void GameScreenPresenter::OnSkipBtnForBonus()
{
    SetBonusNotifyShown(false);
    ActionIfIsBonusLevel();
    // The step to the next level comes before the level is generated and before HideBonusNotify,
    // which reads the Timer of the level current by then.
    gameState->OnNextLevel();
    levelSystem->ReGenerateLevel();
    HideBonusNotify();
}

void GameScreenPresenter::OnSkipBtn()
{
    // The reward can arrive after this screen has closed; the captured token shows that, and the
    // skip is then dropped.
    adsManager->ShowReward([this, owner = PresenterToken()] {
        if (owner.IsAlive()) {
            SkipLevelAction();
        }
    });
    attributionEvents->LogRewardedAdEligible();
    // Paused only if the advert did open; InterDone lifts the pause when the advert is over.
    if (adsManager->IsShowingFullScreenAd()) {
        isPauseClock = true;
    }
}

// A skipped level ends as a win. The popup is asked for directly, since CompletedCooldown would
// choose the lose popup for a classic level.
void GameScreenPresenter::SkipLevelAction()
{
    isEnd = false;
    signalBus->Fire(Signals::ShowWinPopupSignal{});
    ActionIfIsBonusLevel();
}

} // namespace UI::Screen
