/*
 * Connects the home menu's buttons to scene loading and screen opening, and keeps the coin counter
 * current. BindData attaches the listeners and subscribes to coin changes; Dispose drops both, so
 * a later BindData starts from an empty set. Play goes straight to the scene director, while
 * settings, store and level taps start a detached coroutine that asks the screen manager for the
 * screen.
 */
#include "game/ui/home/HomeScreenPresenter.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/model/managers/AudioManager.h"
#include "game/model/managers/CasualSceneDirector.h"
#include "game/model/signals/CoinAmountUpdateSignal.h"
#include "game/ui/level/LevelScreenPresenter.h"
#include "game/ui/mission/MissionScreenPresenter.h"
#include "game/ui/mode/ModePopupPresenter.h"
#include "game/ui/settingpopup/SettingPopupPresenter.h"
#include "game/ui/store/StoreScreenPresenter.h"

namespace UI::Screen {

HomeScreenPresenter::HomeScreenPresenter(
    std::shared_ptr<Engine::SignalBus> signalBus,
    std::shared_ptr<Kelvane::Scripts::ScreenFlow::Managers::IScreenManager> screenManager,
    std::shared_ptr<Managers::AudioManager> audioManager, std::shared_ptr<GameData::UserLocalData> userLocalData,
    std::shared_ptr<Managers::CasualSceneDirector> sceneDirector)
    : Base(std::move(signalBus)), screenManager(std::move(screenManager)), audioManager(std::move(audioManager)),
      userLocalData(std::move(userLocalData)), sceneDirector(std::move(sceneDirector))
{
}

void HomeScreenPresenter::BindData()
{
    const Engine::LifetimeToken owner = PresenterToken();
    listeners.Add(
        View->SettingBtn(), [this] { OnSetting().Forget(); }, owner);
    listeners.Add(
        View->PlayBtn(), [this] { OnPlay(); }, owner);
    listeners.Add(
        View->StoreBtn(), [this] { OnStore().Forget(); }, owner);
    listeners.Add(
        View->CoinBtn(), [this] { OnStore().Forget(); }, owner);
    listeners.Add(
        View->LevelBtn(), [this] { OnLevel().Forget(); }, owner);
    coinSubscription = signalBus->SubscribeScoped<Signals::CoinAmountUpdateSignal>([this] { UpdateCoinArchived(); });
    // The subscription hears only later changes, so the counter is filled once here with the
    // balance held now.
    UpdateCoinArchived();
    // Works from the view's root object rather than from the buttons wired above, so a button
    // without an action here gets its click too.
    listeners.AddClickSound(View->gameObject(), *audioManager, true, owner);
}

// The balance text has no handle of its own: it is found as the coin button's first child, so the
// order of the children matters. With no button, no child or no Text on that child, nothing is
// written.
void HomeScreenPresenter::UpdateCoinArchived()
{
    Engine::Button* coin = View->CoinBtn();
    if (coin == nullptr || coin->transform().ChildCount() == 0) {
        return;
    }
    if (auto* text = coin->transform().GetChild(0).gameObject().GetComponent<Engine::Text>()) {
        text->SetText(std::to_string(userLocalData->CoinArchived));
    }
}

void HomeScreenPresenter::OnPlay()
{
    sceneDirector->LoadGameScene();
}

Engine::Task<void> HomeScreenPresenter::OnSetting()
{
    // Ties the wait to the presenter's lifetime, since the tap handler drops the task with Forget
    // and nothing else would stop it.
    co_await Engine::BindLifetime(PresenterToken());
    co_await screenManager->OpenScreen<UI::Popup::SettingPopupPresenter>();
}

Engine::Task<void> HomeScreenPresenter::OnStore()
{
    co_await Engine::BindLifetime(PresenterToken());
    co_await screenManager->OpenScreen<StoreScreenPresenter>();
}

Engine::Task<void> HomeScreenPresenter::OnLevel()
{
    co_await Engine::BindLifetime(PresenterToken());
    co_await screenManager->OpenScreen<LevelScreenPresenter>();
}

Engine::Task<void> HomeScreenPresenter::OnMission()
{
    co_await Engine::BindLifetime(PresenterToken());
    co_await screenManager->OpenScreen<MissionScreenPresenter>();
}

Engine::Task<void> HomeScreenPresenter::OnMode()
{
    co_await Engine::BindLifetime(PresenterToken());
    co_await screenManager->OpenScreen<UI::Popup::ModePopupPresenter>();
}

void HomeScreenPresenter::Dispose()
{
    Base::Dispose();
    // A handler left attached would run a second time per tap after the next BindData.
    listeners.RemoveAll();
    coinSubscription.Reset();
}

} // namespace UI::Screen
