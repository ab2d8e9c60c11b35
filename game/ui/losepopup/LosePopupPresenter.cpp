/*
 * Decides how the game goes on after a lost level. Button taps and outside closes all end in
 * OnReplayLevel or SkipLevelAction, where CloseOnce lets just the first through and HandOver then
 * runs the follow-up or rebuilds the level. The closed flag ties these paths together: BindData
 * clears it on each open, and whichever path closes the popup sets it.
 */
#include "game/ui/losepopup/LosePopupPresenter.h"

#include "engine/async/Awaitables.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"

namespace UI::Popup {

LosePopupPresenter::LosePopupPresenter(
    std::shared_ptr<Engine::SignalBus> signalBus, std::shared_ptr<Kelvane::Scripts::ILogService> logService,
    std::shared_ptr<GameData::GameState> state, std::shared_ptr<Systems::ILevelSystem> levels,
    std::shared_ptr<Managers::ApplicationManager> application, std::shared_ptr<Publishing::AdsManager> ads,
    std::shared_ptr<Managers::AudioManager> audio, std::shared_ptr<GameData::UserLocalData> localData,
    std::shared_ptr<Publishing::AttributionEvents> attribution)
    : Base(std::move(signalBus), std::move(logService)), gameState(std::move(state)), levelSystem(std::move(levels)),
      applicationManager(std::move(application)), adsManager(std::move(ads)), audioManager(std::move(audio)),
      userLocalData(std::move(localData)), attributionEvents(std::move(attribution))
{
}

bool LosePopupPresenter::IsBeatenLevel() const
{
    // The comparison is strict: with MaxUnlockLevel 8, level 7 is beaten and level 8 is not.
    // Without current level data the answer is false, so skip is offered.
    return gameState->CurrentLevelData &&
           gameState->CurrentLevelData->LevelID < userLocalData->ClassicModeData.MaxUnlockLevel;
}

void LosePopupPresenter::BindData(LosePopupModel&)
{
    LosePopupView& view = *View;
    // Binding again would otherwise stack a second set of listeners on the same buttons.
    listeners.RemoveAll();
    closed = false;
    const Engine::LifetimeToken owner = PresenterToken();
    listeners.Add(
        view.ReplayBtn(), [this] { OnReplayLevel(); }, owner);
    listeners.Add(
        view.SkipBtn(), [this] { OnSkipLevel(); }, owner);
    listeners.Add(
        view.NextBtn(), [this] { SkipLevelAction(); }, owner);
    view.InitSkeleton();
    view.SetSkeleton(gameState->CurrentLevelData ? gameState->CurrentLevelData->Character : std::string());
    listeners.AddClickSounds(view.gameObject(), *audioManager, owner);
    // Set both ways on every open: the view keeps what the last open set.
    const bool beaten = IsBeatenLevel();
    if (Engine::Button* skip = view.SkipBtn()) {
        skip->gameObject().SetActive(!beaten);
    }
    if (Engine::Button* next = view.NextBtn()) {
        next->gameObject().SetActive(beaten);
    }
    PlayFail().Forget();
}

Engine::Task<void> LosePopupPresenter::PlayFail()
{
    // Ties the delay to the presenter, so the sound does not play once the presenter has ended.
    co_await Engine::BindLifetime(PresenterToken());
    co_await Engine::Delay(FailSoundDelay);
    audioManager->PlaySFXByName(FailSound);
}

bool LosePopupPresenter::CloseOnce()
{
    if (closed) {
        return false;
    }
    // Set before the close starts, so anything that re-enters during it is turned away. Calling
    // Base skips this class's override, which would treat the close as one from outside.
    closed = true;
    Base::CloseViewAsync().Forget();
    return true;
}

void LosePopupPresenter::HandOver()
{
    // A local copy keeps the action alive while it runs, even if it leads to the model being
    // replaced.
    std::function<void()> next = Model ? Model->NextStepAction : nullptr;
    if (next) {
        next();
    } else {
        levelSystem->ReGenerateLevel();
    }
}

void LosePopupPresenter::OnReplayLevel()
{
    if (CloseOnce()) {
        HandOver();
    }
}

void LosePopupPresenter::OnSkipLevel()
{
    if (closed) {
        return;
    }
    if (!applicationManager->IsConnected()) {
        OnReplayLevel();
        return;
    }
    attributionEvents->LogRewardedAdEligible();
    // The reward may arrive after the presenter has ended, so the captured token is checked before
    // this is used. If the popup was closed in the meantime, CloseOnce stops the level from
    // advancing.
    adsManager->ShowReward([this, owner = PresenterToken()] {
        if (owner.IsAlive()) {
            SkipLevelAction();
        }
    });
}

void LosePopupPresenter::SkipLevelAction()
{
    if (CloseOnce()) {
        // The level must advance before HandOver, which builds whatever level is current.
        gameState->OnNextLevel();
        HandOver();
    }
}

Engine::Task<void> LosePopupPresenter::CloseViewAsync()
{
    using Kelvane::Scripts::ScreenFlow::BaseScreen::Presenter::ScreenStatus;
    if (GetScreenStatus() == ScreenStatus::Opened && !closed) {
        if (IsBeatenLevel()) {
            SkipLevelAction();
        } else {
            OnReplayLevel();
        }
        return Engine::CompletedTask();
    }
    // Reached when a choice has already closed the popup or it is not fully open: it just closes,
    // with no follow-up or rebuild.
    closed = true;
    return Base::CloseViewAsync();
}

void LosePopupPresenter::Dispose()
{
    Base::Dispose();
    listeners.RemoveAll();
}

} // namespace UI::Popup
