#pragma once

#include "engine/async/Task.h"
#include "engine/core/Lifetime.h"
#include "engine/di/Inject.h"
#include "engine/di/ScopedSignalSubscription.h"
#include "framework/core/localdata/HandleLocalDataServices.h"
#include "game/gameplay/level/LevelSystem.h"
#include "game/model/blueprint/MiscParamBlueprint.h"
#include "game/model/blueprint/ShopDecorationDataBlueprint.h"
#include "game/model/blueprint/ShopThemeDataBlueprint.h"
#include "game/model/gamedata/GameState.h"
#include "game/model/localdata/ReviewAppLocalData.h"
#include "game/model/localdata/UserLocalData.h"
#include "game/model/managers/AudioManager.h"
#include "game/publishing/AdsManager.h"
#include "game/startup/BaseSceneManager.h"

#include <functional>
#include <memory>
#include <string>

namespace Managers {

// Runs the game scene. At its start the current level is built behind the loading screen's game form; once that
// screen is done the game music and sounds start, the game screen opens and the end of the level is listened for.
// After a level: on a win the rate popup (qualifying levels only), the interstitial, a short pause, the gift
// progress, then the win popup; on a loss the interstitial, the pause and the lose popup. Each result popup
// carries the follow-up the player sees after it: the gift claim of the level's gift, or, while an item is tried
// on, the buy offer for it. Only the first result of a level counts (GameState::IsLevelCompleted, cleared by the
// next level build). The sequences end with the scene. Main thread only.
class GameSceneManager : public BaseSceneManager {
public:
    using Inject = Engine::Inject<Kelvane::Scripts::ScreenFlow::Managers::IScreenManager, Engine::SignalBus,
                                  Systems::LevelSystem, BlueprintLocal::ShopThemeDataBlueprint,
                                  BlueprintLocal::ShopDecorationDataBlueprint, GameData::GameState, AudioManager,
                                  Publishing::AdsManager, GameData::UserLocalData, BlueprintLocal::MiscParamBlueprint,
                                  GameData::ReviewAppLocalData, Kelvane::Scripts::LocalData::HandleLocalDataServices>;

    // Seconds between the interstitial's request and the result popup.
    static constexpr double DelayShowPopup = 0.25;
    static constexpr const char* Music = "gameplay1";

    GameSceneManager(std::shared_ptr<Kelvane::Scripts::ScreenFlow::Managers::IScreenManager> screenManager,
                     std::shared_ptr<Engine::SignalBus> signalBus, std::shared_ptr<Systems::LevelSystem> levelSystem,
                     std::shared_ptr<BlueprintLocal::ShopThemeDataBlueprint> shopThemeData,
                     std::shared_ptr<BlueprintLocal::ShopDecorationDataBlueprint> shopDecorData,
                     std::shared_ptr<GameData::GameState> gameState, std::shared_ptr<AudioManager> audioManager,
                     std::shared_ptr<Publishing::AdsManager> adsManager,
                     std::shared_ptr<GameData::UserLocalData> userLocalData,
                     std::shared_ptr<BlueprintLocal::MiscParamBlueprint> miscParam,
                     std::shared_ptr<GameData::ReviewAppLocalData> reviewAppLocalData,
                     std::shared_ptr<Kelvane::Scripts::LocalData::HandleLocalDataServices> localDataServices);

    void Initialize() override;
    void Dispose() override;

    // The game loading screen's done action.
    void OnLoadingDone();
    // The game scene's sounds, and only those.
    void AddSFXGameplay();
    // Ends a try-on.
    void AppQuit();
    void InitLevel();
    // The handlers of the level's end; each starts its sequence and returns.
    void ShowWinPopup();
    void ShowLosePopup();
    // Shows the rate popup when the level qualifies and completes once it has closed (by either of its buttons or
    // any other close); completes at once otherwise.
    Engine::Task<void> ShowRate();
    // The follow-up that opens the gift claim of `levelData`'s gift, or null. Hands a gift item out of the pool in
    // every case (the gift progress of a replay too); a pool with nothing left to hand out gives no claim.
    std::function<void()> NextActionOpenClaimItem(const std::shared_ptr<GameData::LevelData>& levelData);
    // The follow-up that runs OpenBuyPopup.
    std::function<void()> NextActionOpenBuyItem();
    // Offers the item tried on (a theme before a decoration, one offer), then ends the try-on.
    void OpenBuyPopup();

    // Writes the player's records again, with the equipped items in place of an item being tried on (the try-on
    // itself goes on). The level builder writes them before each build as they are; this runs right after, at each
    // level build after the first of the scene, so that a run killed during a try-on never keeps the tried item
    // equipped.
    void SaveProgress();
    // An item is being tried on: the equipped items differ from those set aside.
    bool IsTryingOn() const;
    // The game loading screen is done: the level is on screen and its end is listened for.
    bool IsPlaying() const { return playing; }

private:
    Engine::Task<void> StartUp(Engine::LifetimeToken owner);
    Engine::Task<void> WinSequence(Engine::LifetimeToken owner);
    Engine::Task<void> LoseSequence(Engine::LifetimeToken owner);
    // Opens the game screen over the level (in place of the loading screen).
    void OpenGameScreen();
    // Opens the win or the lose popup with the follow-up to run after it (null: the popup builds the next level).
    void ShowResultPopup(bool win, std::function<void()> nextStepAction);
    // "level 12", "bonus level 3", for the log.
    std::string LevelName() const;

    std::shared_ptr<Systems::LevelSystem> levelSystem;
    std::shared_ptr<BlueprintLocal::ShopThemeDataBlueprint> shopThemeData;
    std::shared_ptr<BlueprintLocal::ShopDecorationDataBlueprint> shopDecorData;
    std::shared_ptr<GameData::GameState> gameState;
    std::shared_ptr<AudioManager> audioManager;
    std::shared_ptr<Publishing::AdsManager> adsManager;
    std::shared_ptr<GameData::UserLocalData> userLocalData;
    std::shared_ptr<BlueprintLocal::MiscParamBlueprint> miscParam;
    std::shared_ptr<GameData::ReviewAppLocalData> reviewAppLocalData;
    std::shared_ptr<Kelvane::Scripts::LocalData::HandleLocalDataServices> localDataServices;
    bool isCloseRatePopup = false;
    bool playing = false;
    Engine::ScopedSignalSubscription winSubscription;
    Engine::ScopedSignalSubscription loseSubscription;
    Engine::ScopedSignalSubscription quitSubscription;
    Engine::ScopedSignalSubscription buildSubscription;
    Engine::Lifetime lifetime;
};

} // namespace Managers
