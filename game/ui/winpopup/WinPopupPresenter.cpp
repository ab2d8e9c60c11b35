/*
 * Shows the result of a won level, lets the player choose how to collect the coins, then pays them
 * and hands over to what follows. BindData fills the view and fixes the amount; the buttons and an
 * outside close lead into ShowCoinFx, which counts the balance up and calls ClosePopup, which
 * pays. Three flags keep this to one pass: counting blocks a second animation, closing a second
 * hand-over and paid a second payment. Delayed work and callbacks are tied to the presenter's
 * lifetime token, because they can finish after the popup has gone.
 */
#include "game/ui/winpopup/WinPopupPresenter.h"

#include "engine/async/Awaitables.h"
#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace UI::Popup {

namespace {

// Callers do their sums in long long and narrow them here, so a large total stops at the int
// maximum instead of overflowing, and a negative one becomes 0.
int ClampToInt(long long value)
{
    return static_cast<int>(std::clamp<long long>(value, 0, static_cast<long long>(std::numeric_limits<int>::max())));
}

void SetText(Engine::Text* text, const std::string& value)
{
    if (text != nullptr) {
        text->SetText(value);
    }
}

} // namespace

WinPopupPresenter::WinPopupPresenter(
    std::shared_ptr<Engine::SignalBus> signalBus, std::shared_ptr<Kelvane::Scripts::ILogService> logService,
    std::shared_ptr<GameData::GameState> state, std::shared_ptr<Systems::ILevelSystem> levels,
    std::shared_ptr<Publishing::AdsManager> ads, std::shared_ptr<Managers::ApplicationManager> application,
    std::shared_ptr<Publishing::AttributionEvents> attribution,
    std::shared_ptr<BlueprintLocal::ClassicLevelDataBlueprint> classic,
    std::shared_ptr<GameData::UserLocalData> localData, std::shared_ptr<UI::PopUp::Shop::ShopHelper> shop,
    std::shared_ptr<Managers::AudioManager> audio)
    : Base(std::move(signalBus), std::move(logService)), gameState(std::move(state)), levelSystem(std::move(levels)),
      adsManager(std::move(ads)), applicationManager(std::move(application)), attributionEvents(std::move(attribution)),
      classicLevelData(std::move(classic)), userLocalData(std::move(localData)), shopHelper(std::move(shop)),
      audioManager(std::move(audio))
{
}

// With the frontier at 7 and gift levels 5 and 10 this gives 2 / 5 = 0.4. The result is not
// clamped, so a frontier outside the two gift levels gives a value below 0 or above 1.
float WinPopupPresenter::GiftProgressValue(int maxUnlockLevel, int lastGiftLevel, int nextGiftLevel)
{
    const double total = static_cast<double>(nextGiftLevel) - lastGiftLevel;
    if (total == 0) {
        return 0;
    }
    return static_cast<float>((static_cast<double>(maxUnlockLevel) - lastGiftLevel) / total);
}

void WinPopupPresenter::BindData(WinModel&)
{
    WinPopupView& view = *View;
    // Listeners of an earlier bind would otherwise fire along with the new ones. The paid flag
    // starts out true and is cleared only here, so Pay does nothing until a bind has set the
    // amount.
    listeners.RemoveAll();
    counting = false;
    closing = false;
    paid = false;
    const Engine::LifetimeToken owner = PresenterToken();
    const std::shared_ptr<GameData::LevelData> level = gameState->CurrentLevelData;
    const bool bonus = level && level->IsBonusLevel;

    if (Engine::UIParticleSystem* fx = view.CoinFx()) {
        fx->Stop(true);
        fx->gameObject().SetActive(false);
    }
    view.InitSkeleton();
    SetText(view.CoinTxt(), std::to_string(userLocalData->CoinArchived));
    if (Engine::GameObject* progress = view.ProgressContainer()) {
        progress->SetActive(!bonus);
    }

    // Has to run before the sliders are read below, since it is what finds them.
    view.AssignParam();
    const auto& classic = userLocalData->ClassicModeData;
    const float progress =
        GiftProgressValue(classic.MaxUnlockLevel, classic.LastLevelContainGift, classic.NearestAheadLevelContainGift);
    ProgressVal = static_cast<int>(progress);
    for (Engine::Slider* slider : {view.BarProgress(), view.GiftProgress()}) {
        if (slider != nullptr) {
            Engine::Tweens::Value(*slider, progress, ProgressLoadDuration);
        }
    }

    listeners.Add(
        view.ClaimBtn(), [this] { OnClaimReward(); }, owner);
    listeners.Add(
        view.NextBtn(), [this] { OnNextLevel(); }, owner);
    view.SetSkeleton(level ? level->Character : std::string());

    if (bonus) {
        multiCoin = MaxMultipleValue;
        plusCoin = std::max(0, gameState->CoinCollected);
    } else {
        // The + 1 is there because the upper bound is exclusive; without it x5 would not come up.
        multiCoin = Engine::Random::Range(MinMultipleValue, MaxMultipleValue + 1);
        plusCoin = ClampToInt(static_cast<long long>(FrontierReward()) + std::max(0, gameState->CoinCollected));
    }
    SetText(view.MultiCoinTxt(), "x" + std::to_string(multiCoin));
    SetText(view.PlusCoinTxt(), std::to_string(plusCoin));

    listeners.AddClickSounds(view.gameObject(), *audioManager, owner);
    // Must stay after the reads above: it moves the game on, and the character, bonus flag and
    // frontier reward have to be those of the level just won.
    gameState->OnNextLevel();
    PlayVictory().Forget();
}

int WinPopupPresenter::FrontierReward()
{
    const int frontier = userLocalData->ClassicModeData.MaxUnlockLevel;
    const BlueprintLocal::LevelDataRecord* record = classicLevelData->TryGetValue(frontier);
    if (record == nullptr) {
        logService->Warning("WinPopupPresenter: no classic level " + std::to_string(frontier) +
                            " to read the reward from; the level pays its collected coins only");
        return 0;
    }
    if (record->CoinReward < 0) {
        logService->Warning("WinPopupPresenter: refused the coin reward " + std::to_string(record->CoinReward) +
                            " of classic level " + std::to_string(frontier) + "; it pays nothing");
        return 0;
    }
    return record->CoinReward;
}

Engine::Task<void> WinPopupPresenter::PlayVictory()
{
    co_await Engine::BindLifetime(PresenterToken());
    co_await Engine::Delay(VictorySoundDelay);
    audioManager->PlaySFXByName(VictorySound);
}

void WinPopupPresenter::OnClaimReward()
{
    if (counting) {
        return;
    }
    // Without a network no advert can be shown, so the coins are counted at once, unmultiplied.
    if (!applicationManager->IsConnected()) {
        ShowCoinFx().Forget();
        return;
    }
    attributionEvents->LogRewardedAdEligible();
    // The advert may report back after the popup has gone, so the captured token is checked before
    // the presenter is touched. The listeners stay in place meanwhile.
    adsManager->ShowReward([this, owner = PresenterToken()] {
        if (owner.IsAlive()) {
            OnRewardSucceed();
        }
    });
}

void WinPopupPresenter::OnRewardSucceed()
{
    // Next may have started the count while the advert was pending; the amount must not change
    // under a running animation.
    if (counting) {
        return;
    }
    // Multiplied before the animation starts, because both the count and the payment read
    // plusCoin: 30 coins at x4 become 120.
    plusCoin = ClampToInt(static_cast<long long>(plusCoin) * multiCoin);
    ShowCoinFx().Forget();
}

void WinPopupPresenter::OnNextLevel()
{
    if (!counting) {
        ShowCoinFx().Forget();
    }
}

Engine::Task<void> WinPopupPresenter::ShowCoinFx()
{
    co_await Engine::BindLifetime(PresenterToken());
    if (counting) {
        co_return;
    }
    // Set before the first delay, so a tap or close arriving during the lead cannot start a second
    // count.
    counting = true;
    listeners.RemoveAll();
    if (Engine::UIParticleSystem* fx = View->CoinFx()) {
        fx->gameObject().SetActive(true);
        fx->Play();
    }
    co_await Engine::Delay(CoinFxLead);
    // The saved balance is untouched until Pay, so the counter runs from the old balance to the
    // coming one: 100 with 120 to pay counts up to 220.
    const float from = static_cast<float>(userLocalData->CoinArchived);
    const float to = static_cast<float>(static_cast<long long>(userLocalData->CoinArchived) + plusCoin);
    shownBalance = from;
    Engine::Tweens::To<float>(
        PresenterToken(), [this] { return shownBalance; },
        [this](float value) {
            shownBalance = value;
            if (WinPopupView* view = View.Get()) {
                SetText(view->CoinTxt(), std::to_string(static_cast<long long>(value)));
            }
        },
        to, CoinCountDuration);
    // As long as the tween itself, so the popup closes when the count is done; change the two
    // durations together.
    co_await Engine::Delay(CoinCountWait);
    ClosePopup();
}

void WinPopupPresenter::ClosePopup()
{
    if (closing) {
        return;
    }
    closing = true;
    // Calls the base close directly, so the override below is not entered again.
    Base::CloseViewAsync().Forget();
    Pay();
    // Copied out of the model before it runs, and run after Pay, so the follow-up finds the coins
    // already added.
    std::function<void()> next = Model ? Model->NextStepAction : nullptr;
    if (next) {
        next();
    } else {
        levelSystem->ReGenerateLevel();
    }
}

void WinPopupPresenter::Pay()
{
    if (paid) {
        return;
    }
    paid = true;
    shopHelper->AddCoin(plusCoin);
    gameState->CoinCollected = 0;
}

Engine::Task<void> WinPopupPresenter::CloseViewAsync()
{
    using Kelvane::Scripts::ScreenFlow::BaseScreen::Presenter::ScreenStatus;
    // An open popup is not closed here: the animation starts, or goes on if it is already running,
    // and the returned task is complete at once while the popup is still up. In other states the
    // base close runs and Pay makes sure the coins are not lost, with the paid flag preventing a
    // second payment.
    if (GetScreenStatus() == ScreenStatus::Opened && !closing) {
        // The coin animation closes the popup once it has counted (a close during it waits for it).
        OnNextLevel();
        return Engine::CompletedTask();
    }
    Engine::Task<void> close = Base::CloseViewAsync();
    Pay();
    return close;
}

void WinPopupPresenter::Dispose()
{
    Base::Dispose();
    listeners.RemoveAll();
}

} // namespace UI::Popup
