/*
 * Plays the classic levels in a loop driven by signals. Initialize subscribes to the results and
 * chooses the first level, Build makes it, OnResult takes the outcome, and GoOn pauses, moves on
 * after a win or keeps the level after a loss, and calls Build again. The current level and its
 * completed flag live in the shared GameState.
 */
#include "app/LevelRunSceneManager.h"

#include "engine/async/Awaitables.h"
#include "engine/core/Log.h"
#include "game/model/signals/ShowLosePopupSignal.h"
#include "game/model/signals/ShowWinPopupSignal.h"

#include <string>

namespace Lanternfall::App {

LevelRunSceneManager::LevelRunSceneManager(std::shared_ptr<GameData::GameState> state,
                                           std::shared_ptr<Systems::LevelSystem> levels,
                                           std::shared_ptr<Engine::SignalBus> bus,
                                           std::shared_ptr<GameData::UserLocalData> localData,
                                           std::shared_ptr<BlueprintLocal::ClassicLevelDataBlueprint> classic)
    : gameState(std::move(state)), levelSystem(std::move(levels)), signalBus(std::move(bus)),
      userLocalData(std::move(localData)), classicLevels(std::move(classic))
{
}

void LevelRunSceneManager::Initialize()
{
    // Subscribed before the first Build, so no result can be missed. The handlers capture `this`,
    // so Dispose must drop them.
    winSubscription = signalBus->SubscribeScoped<Signals::ShowWinPopupSignal>([this] { OnResult(true); });
    loseSubscription = signalBus->SubscribeScoped<Signals::ShowLosePopupSignal>([this] { OnResult(false); });
    try {
        gameState->UpdateToMaxLevelUnlock();
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("[LevelRun] The level at the frontier could not be made: ") + e.what());
        // The search starts one past the number given: with MaxUnlockLevel 7, which has just
        // failed, level 8 is tried first.
        OpenFollowingLevel(userLocalData->ClassicModeData.MaxUnlockLevel);
    }
    Build();
}

void LevelRunSceneManager::Dispose()
{
    winSubscription.Reset();
    loseSubscription.Reset();
    lifetime.End();
}

void LevelRunSceneManager::Build()
{
    // With no level data the loop ends here, as no GoOn is started to continue it.
    if (!gameState->CurrentLevelData) {
        return;
    }
    Engine::Log::Message("[LevelRun] Level " + std::to_string(gameState->CurrentLevelData->LevelID));
    levelSystem->ReGenerateLevel();
    if (!levelSystem->BuildError().empty()) {
        // Passed over: nothing of it was built, so nothing would ever report a result.
        GoOn(true, lifetime.Token()).Forget();
    }
}

void LevelRunSceneManager::OnResult(bool win)
{
    // Only the first result of a level counts; a second signal, or a loss after a win, changes
    // neither the tallies nor the level. The flag is only set here, so it must be false again
    // before the next level reports.
    if (gameState->IsLevelCompleted) {
        return;
    }
    gameState->IsLevelCompleted = true;
    win ? ++wins : ++losses;
    Engine::Log::Message(std::string("[LevelRun] ") + (win ? "Won" : "Lost") + " level " +
                         std::to_string(gameState->CurrentLevelData ? gameState->CurrentLevelData->LevelID : 0));
    GoOn(win, lifetime.Token()).Forget();
}

Engine::Task<void> LevelRunSceneManager::GoOn(bool win, Engine::LifetimeToken owner)
{
    // Waiting first also keeps levels that fail to build from nesting Build inside Build.
    co_await Engine::Delay(ResultPause);
    if (win) {
        NextClassicLevel();
    }
    Build();
}

bool LevelRunSceneManager::NextClassicLevel()
{
    // Read before OnNextLevel, which may already have changed the level when it throws. From level
    // 7, level 8 counts as failed, so 8 is passed on and 9 is tried first.
    const int current = gameState->CurrentLevelData ? gameState->CurrentLevelData->LevelID : 0;
    try {
        gameState->OnNextLevel();
        if (gameState->CurrentLevelData && gameState->CurrentLevelData->IsBonusLevel) {
            gameState->OnNextLevel();
        }
        return true;
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("[LevelRun] The next level could not be made: ") + e.what());
        return OpenFollowingLevel(current + 1);
    }
}

bool LevelRunSceneManager::OpenFollowingLevel(int levelID)
{
    // Takes the ids to run from 1 to the number of rows. With 50 rows and levelID 48, levels 49
    // and 50 are tried; with 50, none is, and the result is false.
    const int last = static_cast<int>(classicLevels->size());
    for (int id = levelID + 1; id <= last; ++id) {
        try {
            gameState->UpdateOpenClassicLevel(id);
            return true;
        } catch (const std::exception& e) {
            Engine::Log::Error(std::string("[LevelRun] Level ") + std::to_string(id) +
                               " could not be made: " + e.what());
        }
    }
    return false;
}

} // namespace Lanternfall::App
