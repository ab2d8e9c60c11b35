#pragma once

#include "engine/async/Task.h"
#include "engine/core/Lifetime.h"
#include "engine/di/IDisposable.h"
#include "engine/di/IInitializable.h"
#include "engine/di/Inject.h"
#include "engine/di/ScopedSignalSubscription.h"
#include "engine/di/SignalBus.h"
#include "game/gameplay/level/LevelSystem.h"
#include "game/model/blueprint/ClassicLevelDataBlueprint.h"
#include "game/model/gamedata/GameState.h"
#include "game/model/localdata/UserLocalData.h"

#include <memory>

namespace Lanternfall::App {

// Plays the classic levels one after another, until the game's scene flow exists: at the scene's start the
// level at the player's frontier is built; the first result of a level counts (IsLevelCompleted): a win goes on
// to the next classic level through the game's progression (a bonus level it offers is passed over) and a loss
// builds the same level again, each ResultPause seconds after the result. A level that cannot be made or built
// (bad table text, no cells) is logged once by what failed and the run goes on with the classic level after it.
class LevelRunSceneManager : public Engine::IInitializable, public Engine::IDisposable {
public:
    using Inject = Engine::Inject<GameData::GameState, Systems::LevelSystem, Engine::SignalBus, GameData::UserLocalData,
                                  BlueprintLocal::ClassicLevelDataBlueprint>;
    using Interfaces = Engine::Interfaces<Engine::IInitializable, Engine::IDisposable>;

    static constexpr double ResultPause = 1.5;

    LevelRunSceneManager(std::shared_ptr<GameData::GameState> gameState,
                         std::shared_ptr<Systems::LevelSystem> levelSystem,
                         std::shared_ptr<Engine::SignalBus> signalBus,
                         std::shared_ptr<GameData::UserLocalData> userLocalData,
                         std::shared_ptr<BlueprintLocal::ClassicLevelDataBlueprint> classicLevels);

    void Initialize() override;
    void Dispose() override;

    // Results taken so far.
    int Wins() const { return wins; }
    int Losses() const { return losses; }

private:
    void OnResult(bool win);
    Engine::Task<void> GoOn(bool win, Engine::LifetimeToken owner);
    // The level after the current one, classic levels only. False, logged, when it cannot be made.
    bool NextClassicLevel();
    // The first classic level after `levelID` that can be made becomes current; false when none can.
    bool OpenFollowingLevel(int levelID);
    void Build();

    std::shared_ptr<GameData::GameState> gameState;
    std::shared_ptr<Systems::LevelSystem> levelSystem;
    std::shared_ptr<Engine::SignalBus> signalBus;
    std::shared_ptr<GameData::UserLocalData> userLocalData;
    std::shared_ptr<BlueprintLocal::ClassicLevelDataBlueprint> classicLevels;
    Engine::ScopedSignalSubscription winSubscription;
    Engine::ScopedSignalSubscription loseSubscription;
    Engine::Lifetime lifetime;
    int wins = 0;
    int losses = 0;
};

} // namespace Lanternfall::App
