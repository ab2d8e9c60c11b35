/*
 * Takes the scene through its stages: StartUp builds the level and opens the loading screen, whose
 * done action calls OnLoadingDone, and from then on signals drive the rest. A win or loss signal
 * starts a coroutine that ends in ShowResultPopup, with the follow-up passed along as a callback.
 * Two pairs of ids decide that follow-up: the Last ids in gameState are the equipped items, the
 * Current ids in userLocalData the ones in use, and a difference means a try-on. Sequences and
 * follow-ups carry a token of `lifetime`, which Dispose ends.
 */
#include "game/startup/GameSceneManager.h"

#include "engine/async/Awaitables.h"
#include "engine/core/Log.h"
#include "game/model/signals/ApplicationQuitSignal.h"
#include "game/model/signals/GenerateLevelSignal.h"
#include "game/model/signals/SetLastTimeShowInterSignal.h"
#include "game/model/signals/ShowLosePopupSignal.h"
#include "game/model/signals/ShowWinPopupSignal.h"
#include "game/ui/gamescreen/GameScreenPresenter.h"
#include "game/ui/losepopup/LosePopupModel.h"
#include "game/ui/losepopup/LosePopupPresenter.h"
#include "game/ui/offeritempopup/BuyItemModel.h"
#include "game/ui/offeritempopup/BuyItemPopupPresenter.h"
#include "game/ui/offeritempopup/ClaimItemPopupPresenter.h"
#include "game/ui/offeritempopup/ItemModel.h"
#include "game/ui/ratepopup/RatePopupModel.h"
#include "game/ui/ratepopup/RatePopupPresenter.h"
#include "game/ui/winpopup/WinModel.h"
#include "game/ui/winpopup/WinPopupPresenter.h"

#include <algorithm>
#include <string>

namespace Managers {

namespace {

// True for an empty text too, since all_of over nothing holds. Only spaces count as blank, not
// tabs or line breaks.
bool IsBlank(const std::string& text)
{
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return c == ' '; });
}

bool Contains(const std::vector<int>& list, int id)
{
    return std::find(list.begin(), list.end(), id) != list.end();
}

} // namespace

GameSceneManager::GameSceneManager(
    std::shared_ptr<Kelvane::Scripts::ScreenFlow::Managers::IScreenManager> screenManager,
    std::shared_ptr<Engine::SignalBus> bus, std::shared_ptr<Systems::LevelSystem> levels,
    std::shared_ptr<BlueprintLocal::ShopThemeDataBlueprint> themes,
    std::shared_ptr<BlueprintLocal::ShopDecorationDataBlueprint> decorations,
    std::shared_ptr<GameData::GameState> state, std::shared_ptr<AudioManager> audio,
    std::shared_ptr<Publishing::AdsManager> ads, std::shared_ptr<GameData::UserLocalData> localData,
    std::shared_ptr<BlueprintLocal::MiscParamBlueprint> misc, std::shared_ptr<GameData::ReviewAppLocalData> reviews,
    std::shared_ptr<Kelvane::Scripts::LocalData::HandleLocalDataServices> services)
    : BaseSceneManager(std::move(screenManager), std::move(bus)), levelSystem(std::move(levels)),
      shopThemeData(std::move(themes)), shopDecorData(std::move(decorations)), gameState(std::move(state)),
      audioManager(std::move(audio)), adsManager(std::move(ads)), userLocalData(std::move(localData)),
      miscParam(std::move(misc)), reviewAppLocalData(std::move(reviews)), localDataServices(std::move(services))
{
}

void GameSceneManager::Initialize()
{
    // The task is not awaited, so Initialize returns while the loading screen is still opening.
    StartUp(lifetime.Token()).Forget();
}

void GameSceneManager::Dispose()
{
    // The handlers capture `this` and the bus outlives the scene, so they must come off before
    // this object goes.
    winSubscription.Reset();
    loseSubscription.Reset();
    quitSubscription.Reset();
    buildSubscription.Reset();
    // From here on the tokens handed out earlier report a dead owner, which makes follow-ups still
    // held by a popup do nothing.
    lifetime.End();
}

std::string GameSceneManager::LevelName() const
{
    if (!gameState->CurrentLevelData) {
        return "no level";
    }
    return (gameState->CurrentLevelData->IsBonusLevel ? "bonus level " : "level ") +
           std::to_string(gameState->CurrentLevelData->LevelID);
}

Engine::Task<void> GameSceneManager::StartUp(Engine::LifetimeToken owner)
{
    Engine::Log::Message("[GameScene] Playing " + LevelName());
    levelSystem->ReGenerateLevel();
    auto model = std::make_shared<UI::Screen::LoadingScreenModel>();
    model->LoadingType = UI::Screen::LoadingType::Game;
    // Control passes to OnLoadingDone through this callback, not through the end of the await
    // below.
    model->LoadingDoneAction = [this] { OnLoadingDone(); };
    auto open = OnDisplayLoading(std::move(model));
    co_await open;
}

void GameSceneManager::OnLoadingDone()
{
    audioManager->AddAndPlayMusic(Music, true);
    AddSFXGameplay();
    OpenGameScreen();
    signalBus->Fire<Signals::SetLastTimeShowInterSignal>();
    // Win and loss are listened for only now, so a result fired while the loading screen is up
    // starts no sequence.
    winSubscription = signalBus->SubscribeScoped<Signals::ShowWinPopupSignal>([this] { ShowWinPopup(); });
    loseSubscription = signalBus->SubscribeScoped<Signals::ShowLosePopupSignal>([this] { ShowLosePopup(); });
    quitSubscription = signalBus->SubscribeScoped<Signals::Application::ApplicationQuitSignal>([this] { AppQuit(); });
    // StartUp has already built and logged the first level, so this handler sees only the builds
    // that follow, such as a replay or the next level.
    buildSubscription = signalBus->SubscribeScoped<Signals::GenerateLevelSignal>([this] {
        Engine::Log::Message("[GameScene] Playing " + LevelName());
        SaveProgress();
    });
    playing = true;
}

// Swaps the equipped ids in, stores, and swaps the ids in use back. With theme 2 equipped and
// theme 5 tried on, 2 is written to disk and 5 is current again afterwards.
void GameSceneManager::SaveProgress()
{
    const int decoration = userLocalData->CurrentDecorationID;
    const int theme = userLocalData->CurrentThemeID;
    AppQuit();
    // A failed write is only logged, so play goes on and the lines after the catch still restore
    // the try-on.
    try {
        localDataServices->StoreAllToLocal();
    } catch (const std::exception& e) {
        Engine::Log::Warning(std::string("[GameScene] The progress could not be written now: ") + e.what());
    }
    userLocalData->CurrentDecorationID = decoration;
    userLocalData->CurrentThemeID = theme;
}

void GameSceneManager::AddSFXGameplay()
{
    audioManager->ClearAllSFX();
    for (const char* sound : {"click_button", "collect_item", "victory2", "reach_item", "fail"}) {
        audioManager->AddSFX(sound);
    }
}

// Copies the equipped ids over the ids in use, after which IsTryingOn is false. Without a try-on
// it changes nothing.
void GameSceneManager::AppQuit()
{
    userLocalData->CurrentDecorationID = gameState->LastDecorId;
    userLocalData->CurrentThemeID = gameState->LastThemeId;
}

void GameSceneManager::InitLevel()
{
    levelSystem->ReGenerateLevel();
}

bool GameSceneManager::IsTryingOn() const
{
    return gameState->LastThemeId != userLocalData->CurrentThemeID ||
           gameState->LastDecorId != userLocalData->CurrentDecorationID;
}

void GameSceneManager::ShowWinPopup()
{
    WinSequence(lifetime.Token()).Forget();
}

void GameSceneManager::ShowLosePopup()
{
    LoseSequence(lifetime.Token()).Forget();
}

Engine::Task<void> GameSceneManager::WinSequence(Engine::LifetimeToken owner)
{
    if (gameState->IsLevelCompleted) {
        co_return;
    }
    // Set before the first await: a second win or loss signal that arrives while the rate popup or
    // the pause is running then leaves at the check above.
    gameState->IsLevelCompleted = true;
    Engine::Log::Message("[GameScene] Won " + LevelName());
    auto rate = ShowRate();
    // The interstitial waits until the rate popup has closed, so the two are not requested on top
    // of each other.
    co_await rate;
    adsManager->ShowInterstitialAds();
    auto pause = Engine::Delay(DelayShowPopup);
    co_await pause;
    std::shared_ptr<GameData::LevelData> levelData = gameState->CurrentLevelData;
    gameState->GetLastLevelContainGift();
    gameState->NearestAheadLevelContainGift();
    // A try-on takes the place of the gift claim: NextActionOpenClaimItem is then not called, and
    // no gift item is drawn from the pool.
    std::function<void()> next = IsTryingOn() ? NextActionOpenBuyItem() : NextActionOpenClaimItem(levelData);
    ShowResultPopup(true, std::move(next));
}

Engine::Task<void> GameSceneManager::LoseSequence(Engine::LifetimeToken owner)
{
    if (gameState->IsLevelCompleted) {
        co_return;
    }
    gameState->IsLevelCompleted = true;
    Engine::Log::Message("[GameScene] Lost " + LevelName());
    adsManager->ShowInterstitialAds();
    auto pause = Engine::Delay(DelayShowPopup);
    co_await pause;
    // A loss brings no gift, so outside a try-on the follow-up is null.
    std::function<void()> next = IsTryingOn() ? NextActionOpenBuyItem() : nullptr;
    ShowResultPopup(false, std::move(next));
}

Engine::Task<void> GameSceneManager::ShowRate()
{
    if (!gameState->CurrentLevelData) {
        co_return;
    }
    const int id = gameState->CurrentLevelData->LevelID;
    GameData::ReviewAppLocalData& reviews = *reviewAppLocalData;
    // Four things rule the popup out: a review already given, the limit reached, this level
    // already asked about, or a level not on the list. With a limit of 3 it can open at counts 0,
    // 1 and 2, but not at 3.
    if (reviews.IsReview || reviews.TimeShowReview >= miscParam->TimeShowReviewApp ||
        Contains(reviews.LevelShowedRatePopup, id) || !Contains(miscParam->LevelShowRate, id)) {
        co_return;
    }
    // An earlier popup in this scene may have left the flag true, which would end the wait below
    // at once.
    isCloseRatePopup = false;
    // Counted before the popup opens, so an opening uses up one of the allowed times and this
    // level's turn however the popup is closed.
    ++reviews.TimeShowReview;
    reviews.LevelShowedRatePopup.push_back(id);
    auto model = std::make_shared<UI::Popup::RatePopupModel>();
    model->NextStepAction = [this] { isCloseRatePopup = true; };
    auto open = ScreenManager->OpenScreen<UI::Popup::RatePopupPresenter>(std::move(model));
    // Held weakly so that the wait does not keep the popup alive; a presenter that is gone counts
    // as closed.
    std::weak_ptr<UI::Popup::RatePopupPresenter> popup = co_await open;
    // The popup's buttons report the close; the back key closes it without them, and the win goes on then too.
    auto closed = Engine::WaitUntil([this, popup] {
        using Kelvane::Scripts::ScreenFlow::BaseScreen::Presenter::ScreenStatus;
        auto presenter = popup.lock();
        if (isCloseRatePopup || !presenter) {
            return true;
        }
        // Hidden under another popup it is still open.
        const ScreenStatus status = presenter->GetScreenStatus();
        return status == ScreenStatus::Closed || status == ScreenStatus::Destroyed;
    });
    co_await closed;
}

std::function<void()> GameSceneManager::NextActionOpenClaimItem(const std::shared_ptr<GameData::LevelData>& levelData)
{
    if (!levelData) {
        return nullptr;
    }
    const std::string type = levelData->LevelRewardType;
    const bool decoration = type == miscParam->DecorationRewardType;
    // The item held before the draw is kept for comparison. If the id goes from 4 to 6, item 6 was
    // handed out; if it stays 4, nothing new was. A type other than the decoration type is read
    // from the theme field.
    const int before = decoration ? gameState->lowestPriceDecorationGetByGift : gameState->lowestPriceThemeGetByGift;
    gameState->GetLowestPriceInPool(type);
    const int rewardItemID =
        decoration ? gameState->lowestPriceDecorationGetByGift : gameState->lowestPriceThemeGetByGift;
    // A pool with nothing left gives back the item it handed out last: that one is the player's already.
    const bool handedOut = rewardItemID != before;
    // An id of -1 means no item. The last test rules out replays: with level 9 as the highest
    // unlocked, winning level 5 gives no claim, while winning level 9 can.
    if (rewardItemID == -1 || IsBlank(type) || !handedOut ||
        gameState->CurrentLevelData->LevelID < userLocalData->ClassicModeData.MaxUnlockLevel) {
        return nullptr;
    }
    Engine::LifetimeToken owner = lifetime.Token();
    // The popup runs this later, perhaps after the scene has ended, so the token is checked before
    // `this` is touched.
    return [this, owner, type, rewardItemID] {
        if (owner.IsAlive()) {
            ScreenManager
                ->OpenScreen<UI::Popup::ClaimItemPopupPresenter>(
                    std::make_shared<UI::Popup::ItemModel>(UI::Popup::ItemModel{type, rewardItemID}))
                .Forget();
        }
    };
}

std::function<void()> GameSceneManager::NextActionOpenBuyItem()
{
    Engine::LifetimeToken owner = lifetime.Token();
    return [this, owner] {
        if (owner.IsAlive()) {
            OpenBuyPopup();
        }
    };
}

void GameSceneManager::OpenBuyPopup()
{
    std::shared_ptr<UI::Popup::BuyItemModel> model;
    // With both a theme and a decoration tried on, only the theme is offered, yet the AppQuit at
    // the end puts both back.
    if (gameState->LastThemeId != userLocalData->CurrentThemeID) {
        const int id = userLocalData->CurrentThemeID;
        model = std::make_shared<UI::Popup::BuyItemModel>(
            UI::Popup::BuyItemModel{miscParam->ThemeRewardType, id, shopThemeData->GetDataById(id).Price});
    } else if (gameState->LastDecorId != userLocalData->CurrentDecorationID) {
        const int id = userLocalData->CurrentDecorationID;
        model = std::make_shared<UI::Popup::BuyItemModel>(
            UI::Popup::BuyItemModel{miscParam->DecorationRewardType, id, shopDecorData->GetDataById(id).Price});
    } else {
        // The try-on may have ended since the follow-up was made, for instance through the quit
        // signal; there is then nothing to offer.
        return;
    }
    ScreenManager->OpenScreen<UI::Popup::BuyItemPopupPresenter>(std::move(model)).Forget();
    // Must come last: it overwrites the Current ids that the branches above compare and copy into
    // the model.
    AppQuit();
}

void GameSceneManager::OpenGameScreen()
{
    ScreenManager->OpenScreen<UI::Screen::GameScreenPresenter>().Forget();
}

// Win and loss differ only in the presenter and model types; the follow-up is moved into the
// model, which the popup then holds.
void GameSceneManager::ShowResultPopup(bool win, std::function<void()> nextStepAction)
{
    if (win) {
        ScreenManager
            ->OpenScreen<UI::Popup::WinPopupPresenter>(
                std::make_shared<UI::Popup::WinModel>(UI::Popup::WinModel{std::move(nextStepAction)}))
            .Forget();
    } else {
        ScreenManager
            ->OpenScreen<UI::Popup::LosePopupPresenter>(
                std::make_shared<UI::Popup::LosePopupModel>(UI::Popup::LosePopupModel{std::move(nextStepAction)}))
            .Forget();
    }
}

} // namespace Managers
