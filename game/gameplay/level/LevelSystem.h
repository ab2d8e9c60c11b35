#pragma once

#include "game/gameplay/level/ILevelSystem.h"

#include "engine/async/Task.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Math.h"
#include "engine/di/DiContainer.h"
#include "engine/di/IDisposable.h"
#include "engine/di/Inject.h"
#include "engine/di/SignalBus.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "framework/core/assets/IGameAssets.h"
#include "framework/core/localdata/HandleLocalDataServices.h"
#include "framework/core/pool/ObjectPoolManager.h"
#include "game/gameplay/tutorial/TutorialSystem.h"
#include "game/model/blueprint/MiscParamBlueprint.h"
#include "game/model/blueprint/ThemeReferentDataBlueprint.h"
#include "game/model/gamedata/CellData.h"
#include "game/model/gamedata/ElementData.h"
#include "game/model/gamedata/GameState.h"
#include "game/model/localdata/UserLocalData.h"
#include "game/model/theme/AtlasManager.h"
#include "game/publishing/AnalyticsManager.h"

#include <array>
#include <memory>
#include <string>

namespace Systems {

// Builds the current level (GameState::CurrentLevelData) in the game scene, one per game scene. Every object comes
// from the object pool by its template's key and is placed at its record's position plus the parameter sheet's
// OffsetMap: the walled cells (the CellID template, edges by the cell's flags, dressed by the equipped theme),
// the elements (each by its element id; the target dressed by the level's character, the boy in the character's
// skin, teleport gates listed in GameState::TeleportGates), the tutorial arrow (only on a tutorial level played
// at the frontier), one coin per grid cell on a bonus level, and the theme's background. The build announces the
// level (GenerateLevelSignal), asks the tutorial for its hint and, one second of game time later, allows drawing
// (SetCanDrawSignal true), clears IsLevelCompleted and logs the level's start. Coins collected are cleared at
// each build.
//
// Every build first writes the player's records (StoreAllToLocal): the result of the level before it (the frontier,
// the coins, a gift) is then on disk before the next level starts, so a process killed at any moment loses at most
// the result of the level being played.
//
// Lifetime: the build and its delayed steps belong to the level that started them; the next ReGenerateLevel or
// the scene's end (Dispose) cancels whatever of them is still waiting.
//
// Bad content never leaves a level half built for later frames to trip over:
//   - a level without cells fails as a whole: one error naming the level, nothing of it built, drawing not
//     allowed (BuildError() says why); the next build works;
//   - an element whose template key the catalog lacks, or which lies outside the grid (the cells' rectangle),
//     is left out with one error naming the level and the element; the rest of the level builds;
//   - a step that throws (a character without a theme record or skin, a cell with more flags than edges) is
//     logged with the level and the object, and that object keeps what was set before.
// Main thread only.
class LevelSystem : public Engine::IDisposable, public ILevelSystem {
public:
    using Inject = Engine::Inject<GameData::GameState, Kelvane::Scripts::Utilities::ObjectPool::ObjectPoolManager,
                                  Engine::DiContainer, Engine::SignalBus, Publishing::AnalyticsManager,
                                  BlueprintLocal::MiscParamBlueprint, GamePlay::Theme::AtlasManager,
                                  GameData::UserLocalData, Tutorial::TutorialSystem,
                                  Kelvane::Scripts::Assets::IGameAssets, BlueprintLocal::ThemeReferentDataBlueprint,
                                  Kelvane::Scripts::LocalData::HandleLocalDataServices>;
    using Interfaces = Engine::Interfaces<Engine::IDisposable, ILevelSystem>;

    static constexpr const char* ArrowItemID = "arrow_tut";
    static constexpr const char* PlayerID = "player";
    static constexpr const char* TargetID = "target";
    static constexpr const char* BackgroundID = "background";
    static constexpr const char* BackgroundSprite = "BG";
    // Seconds between the level's announcement and the permission to draw.
    static constexpr double DelaySetDraw = 1;
    // The targets shown as a sprite of the target atlas; the others are skeletal animations.
    static constexpr std::array<const char*, 16> spriteTarget = {
        "Door",   "Charging", "Grape", "SpaceShip", "House",  "Brain", "Power",      "Planet",
        "carrot", "banana",   "meat",  "chestnut",  "bamboo", "leaf",  "watermelon", "cactus"};

    // ArgumentNullException for a missing dependency.
    LevelSystem(std::shared_ptr<GameData::GameState> gameState,
                std::shared_ptr<Kelvane::Scripts::Utilities::ObjectPool::ObjectPoolManager> objectPoolManager,
                std::shared_ptr<Engine::DiContainer> container, std::shared_ptr<Engine::SignalBus> signalBus,
                std::shared_ptr<Publishing::AnalyticsManager> analyticsManager,
                std::shared_ptr<BlueprintLocal::MiscParamBlueprint> miscParamBlueprint,
                std::shared_ptr<GamePlay::Theme::AtlasManager> atlasManager,
                std::shared_ptr<GameData::UserLocalData> localData,
                std::shared_ptr<Tutorial::TutorialSystem> tutorialSystem,
                std::shared_ptr<Kelvane::Scripts::Assets::IGameAssets> gameAssets,
                std::shared_ptr<BlueprintLocal::ThemeReferentDataBlueprint> themeReferentDataBlueprint,
                std::shared_ptr<Kelvane::Scripts::LocalData::HandleLocalDataServices> localDataServices);
    ~LevelSystem() override;
    LevelSystem(const LevelSystem&) = delete;
    LevelSystem& operator=(const LevelSystem&) = delete;

    // Writes the player's records, ends the previous level (its waiting steps are canceled), takes back every
    // object the pool gave out, and starts building the current level. Returns at once; what waits for a template
    // load, and the permission to draw, come later.
    void ReGenerateLevel() override;
    // Takes back every object the pool gave out.
    void ClearLevel();
    // Why the last build failed as a whole; empty when it did not.
    const std::string& BuildError() const { return buildError; }

    // Ends the level's waiting steps (the scene ends).
    void Dispose() override;

    // The level's place of a record position: (x + OffsetMap.x, y + OffsetMap.y, OffsetMap.z).
    Engine::Vector3 MapPosition(float x, float y) const;
    static bool IsSpriteTarget(const std::string& targetID);

private:
    Engine::Task<void> GenerateLevel(std::shared_ptr<const GameData::LevelData> level, Engine::LifetimeToken scene,
                                     Engine::LifetimeToken build);
    Engine::Task<void> CreateCell(GameData::CellData cell, int index, std::shared_ptr<const GameData::LevelData> level,
                                  Engine::LifetimeToken build);
    Engine::Task<void> CreateElement(GameData::ElementData element, int index,
                                     std::shared_ptr<const GameData::LevelData> level, Engine::LifetimeToken build);
    Engine::Task<void> CreateCheckPointItem(GameData::ElementData element,
                                            std::shared_ptr<const GameData::LevelData> level,
                                            Engine::LifetimeToken build);
    Engine::Task<void> CreateCoin(std::shared_ptr<const GameData::LevelData> level, Engine::LifetimeToken build);
    Engine::Task<void> InitBackground(Engine::LifetimeToken build);
    void SetTargetTheme(Engine::GameObject& object, const std::string& elementID, const GameData::LevelData& level);
    void SetPlayerSkin(Engine::GameObject& object, const std::string& elementID, const GameData::LevelData& level);
    void GetTeleport(Engine::GameObject& object, const std::string& elementID);
    // The rectangle of the level's cell positions, widened by the margin an element may sit past a cell's edge.
    struct GridBounds {
        float minX, maxX, minY, maxY;
    };
    static GridBounds BoundsOf(const GameData::LevelData& level);
    // False, with one error, when the element lies outside the grid.
    bool IsOnGrid(const GameData::ElementData& element, const GridBounds& grid, const GameData::LevelData& level) const;
    // Re-resolves the equipped theme's map atlas, unless the build's synchronous part resolved it already: nothing
    // can equip another theme before that part returns, so its cells and elements share one lookup.
    void UpdateThemeMap();
    // Spawns, places and injects one object of the level.
    Engine::Task<Engine::Handle<Engine::GameObject>> SpawnAt(std::string key, Engine::Vector3 at, bool inject);
    static std::string LevelName(const GameData::LevelData& level);

    std::shared_ptr<GameData::GameState> gameState;
    std::shared_ptr<Kelvane::Scripts::Utilities::ObjectPool::ObjectPoolManager> objectPoolManager;
    std::shared_ptr<Engine::DiContainer> container;
    std::shared_ptr<Engine::SignalBus> signalBus;
    std::shared_ptr<Publishing::AnalyticsManager> analyticsManager;
    std::shared_ptr<BlueprintLocal::MiscParamBlueprint> miscParamBlueprint;
    std::shared_ptr<GamePlay::Theme::AtlasManager> atlasManager;
    std::shared_ptr<GameData::UserLocalData> localData;
    std::shared_ptr<Tutorial::TutorialSystem> tutorialSystem;
    std::shared_ptr<Kelvane::Scripts::Assets::IGameAssets> gameAssets;
    std::shared_ptr<BlueprintLocal::ThemeReferentDataBlueprint> themeReferentDataBlueprint;
    std::shared_ptr<Kelvane::Scripts::LocalData::HandleLocalDataServices> localDataServices;
    std::string buildError;
    // While the build's synchronous part runs: the theme's map atlas is current, and the cells' sprite in it.
    bool themeResolved = false;
    std::shared_ptr<Engine::Sprite> cellSprite;
    // The scene's work, and the level's.
    Engine::Lifetime lifetime;
    Engine::Lifetime levelLifetime;
};

} // namespace Systems
