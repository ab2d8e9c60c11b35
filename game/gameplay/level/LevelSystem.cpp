/*
 * Builds a level out of pooled objects: cells, elements, coins and a background. ReGenerateLevel
 * stores the player's record, ends the previous build, recycles its objects and starts
 * GenerateLevel, which launches a separate task for each piece without waiting for it. Pieces
 * whose template is already loaded are finished in that first stretch and share one theme lookup;
 * those that arrive later refresh the theme themselves. The tasks carry a token of levelLifetime,
 * which the next build and Dispose both end. One signal announces the level and a later one allows
 * drawing.
 */
#include "game/gameplay/level/LevelSystem.h"

#include "engine/async/Awaitables.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneContext.h"
#include "game/gameplay/elements/SetElementTheme.h"
#include "game/gameplay/elements/SpawnElement.h"
#include "game/gameplay/elements/TeleportElement.h"
#include "game/gameplay/level/WallCell.h"
#include "game/gameplay/player/PlayerSkin.h"
#include "game/model/signals/GenerateLevelSignal.h"
#include "game/model/signals/SetCanDrawSignal.h"
#include "game/model/theme/TargetTheme.h"
#include "game/model/utils/SpriteStretch.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <optional>

namespace Systems {

namespace {
// How far past a cell's edge an element may sit and still belong to the grid (gates sit on the edges).
constexpr float GridMargin = 0.5f + 1e-3f;
} // namespace

LevelSystem::LevelSystem(std::shared_ptr<GameData::GameState> state,
                         std::shared_ptr<Kelvane::Scripts::Utilities::ObjectPool::ObjectPoolManager> pool,
                         std::shared_ptr<Engine::DiContainer> diContainer, std::shared_ptr<Engine::SignalBus> bus,
                         std::shared_ptr<Publishing::AnalyticsManager> analytics,
                         std::shared_ptr<BlueprintLocal::MiscParamBlueprint> misc,
                         std::shared_ptr<GamePlay::Theme::AtlasManager> atlases,
                         std::shared_ptr<GameData::UserLocalData> userLocalData,
                         std::shared_ptr<Tutorial::TutorialSystem> tutorial,
                         std::shared_ptr<Kelvane::Scripts::Assets::IGameAssets> assets,
                         std::shared_ptr<BlueprintLocal::ThemeReferentDataBlueprint> themeReferents,
                         std::shared_ptr<Kelvane::Scripts::LocalData::HandleLocalDataServices> localDataStore)
    : gameState(std::move(state)), objectPoolManager(std::move(pool)), container(std::move(diContainer)),
      signalBus(std::move(bus)), analyticsManager(std::move(analytics)), miscParamBlueprint(std::move(misc)),
      atlasManager(std::move(atlases)), localData(std::move(userLocalData)), tutorialSystem(std::move(tutorial)),
      gameAssets(std::move(assets)), themeReferentDataBlueprint(std::move(themeReferents)),
      localDataServices(std::move(localDataStore))
{
    // The members are tested, as the parameters have been moved from by now. The methods below
    // rely on this and use them without null checks.
    if (!gameState || !objectPoolManager || !container || !signalBus || !analyticsManager || !miscParamBlueprint ||
        !atlasManager || !localData || !tutorialSystem || !gameAssets || !themeReferentDataBlueprint ||
        !localDataServices) {
        throw Engine::ArgumentNullException("LevelSystem needs the game state, the object pool, the scene's container, "
                                            "the signal bus, the analytics, the parameters, the atlases, the "
                                            "player's record, the tutorial, the asset cache, the theme table and "
                                            "the record store");
    }
}

LevelSystem::~LevelSystem() = default;

void LevelSystem::Dispose()
{
    // GenerateLevel holds a token of each lifetime: one stands for the current build, the other
    // for the whole system.
    levelLifetime.End();
    lifetime.End();
}

void LevelSystem::ReGenerateLevel()
{
    // The last level's result is on disk before the next level starts.
    localDataServices->StoreAllToLocal();
    // The old build ends before the pool is cleared, so that a spawn still under way does not drop
    // its object into the new level. The build token is taken after this call, so it belongs to
    // the new build.
    levelLifetime.End();
    ClearLevel();
    GenerateLevel(gameState->CurrentLevelData, lifetime.Token(), levelLifetime.Token()).Forget();
}

void LevelSystem::ClearLevel()
{
    objectPoolManager->RecycleAll();
}

// Shifts grid coordinates by OffsetMap, which alone supplies z. With an offset of (1, 2, 0), the
// cell at (3, 4) lands at (4, 6, 0).
Engine::Vector3 LevelSystem::MapPosition(float x, float y) const
{
    const Engine::Vector3& offset = miscParamBlueprint->OffsetMap;
    return {x + offset.x, y + offset.y, offset.z};
}

bool LevelSystem::IsSpriteTarget(const std::string& targetID)
{
    return std::find(spriteTarget.begin(), spriteTarget.end(), targetID) != spriteTarget.end();
}

std::string LevelSystem::LevelName(const GameData::LevelData& level)
{
    return fmt::format("{} level {}", level.IsBonusLevel ? "bonus" : "classic", level.LevelID);
}

// Runs in two parts. Up to the co_await it works within the caller's frame: it resets the level's
// state, starts the spawns and announces the level, although some objects may still be loading.
// After DelaySetDraw it allows drawing, clears the completed flag and logs the start. The shared
// pointer keeps this level's data alive even if another level becomes current meanwhile.
Engine::Task<void> LevelSystem::GenerateLevel(std::shared_ptr<const GameData::LevelData> level,
                                              Engine::LifetimeToken scene, Engine::LifetimeToken build)
{
    buildError.clear();
    // GetTeleport appends to this list as elements appear, so it is emptied before the first
    // spawn; otherwise the last level's gates would remain in it.
    gameState->TeleportGates.clear();
    gameState->CoinCollected = 0;
    if (!level) {
        buildError = "LevelSystem: no level is current; nothing was built";
        Engine::Log::Error(buildError);
        co_return;
    }
    // BoundsOf and CreateCoin both read the first cell, so an empty list has to stop here.
    if (level->CellData.empty()) {
        buildError = fmt::format("LevelSystem: {} has no cells (TileData is empty); nothing of it was built. Give "
                                 "the level its grid cells",
                                 LevelName(*level));
        Engine::Log::Error(buildError);
        co_return;
    }
    // Whatever spawns from a loaded template is made before this part returns, and shares one theme lookup.
    atlasManager->UpdateThemeMap();
    cellSprite = atlasManager->GetSprite(atlasManager->ThemeMapAtlas, miscParamBlueprint->CellID);
    // Tells the tasks started below that the theme map is current and cellSprite can be used, so
    // it is set before the first CreateCell.
    themeResolved = true;
    // A guard object, so that an exception while spawning also clears the flag and the sprite, and
    // no later task mistakes an old theme for the current one.
    struct ThemeResolvedUntilReturn {
        LevelSystem& system;
        ~ThemeResolvedUntilReturn()
        {
            system.themeResolved = false;
            system.cellSprite.reset();
        }
    };
    std::optional<ThemeResolvedUntilReturn> resolved(std::in_place, *this);
    for (size_t i = 0; i < level->CellData.size(); ++i) {
        CreateCell(level->CellData[i], static_cast<int>(i), level, build).Forget();
    }
    const GridBounds grid = BoundsOf(*level);
    for (size_t i = 0; i < level->ElementData.size(); ++i) {
        const GameData::ElementData& element = level->ElementData[i];
        if (!IsOnGrid(element, grid, *level)) {
            continue;
        }
        // Both calls receive each element on the grid and sort by id themselves: CreateElement
        // leaves ArrowItemID alone and CreateCheckPointItem leaves everything else, so at most one
        // of them spawns.
        CreateElement(element, static_cast<int>(i), level, build).Forget();
        CreateCheckPointItem(element, level, build).Forget();
    }
    CreateCoin(level, build).Forget();
    // Ends the shared lookup before the signal and the wait. Tasks that resume from here on find
    // the flag false and refresh the theme map first.
    resolved.reset();
    signalBus->Fire(Signals::GenerateLevelSignal{});
    InitBackground(build).Forget();
    tutorialSystem->ShowTutorial();

    co_await Engine::Delay(DelaySetDraw);
    signalBus->Fire(Signals::SetCanDrawSignal{true});
    gameState->IsLevelCompleted = false;
    analyticsManager->LogLevelStart();
}

LevelSystem::GridBounds LevelSystem::BoundsOf(const GameData::LevelData& level)
{
    // Starts from the first cell and not from zero, which would stretch a distant grid to the
    // origin: cells at x 2, 3 and 5 give 2 to 5. The list must not be empty.
    GridBounds grid{level.CellData.front().xPos, level.CellData.front().xPos, level.CellData.front().yPos,
                    level.CellData.front().yPos};
    for (const GameData::CellData& cell : level.CellData) {
        grid.minX = std::min(grid.minX, cell.xPos);
        grid.maxX = std::max(grid.maxX, cell.xPos);
        grid.minY = std::min(grid.minY, cell.yPos);
        grid.maxY = std::max(grid.maxY, cell.yPos);
    }
    return grid;
}

bool LevelSystem::IsOnGrid(const GameData::ElementData& element, const GridBounds& grid,
                           const GameData::LevelData& level) const
{
    // The bounds come from cell positions, so the margin reaches half a cell beyond them, plus
    // 0.001 for rounding. With cells at x 0 to 4, an element at 4.5 is kept and one at 4.6 is left
    // out. Infinite and NaN coordinates count as outside.
    const bool inside = std::isfinite(element.xPos) && std::isfinite(element.yPos) &&
                        element.xPos >= grid.minX - GridMargin && element.xPos <= grid.maxX + GridMargin &&
                        element.yPos >= grid.minY - GridMargin && element.yPos <= grid.maxY + GridMargin;
    if (!inside) {
        Engine::Log::Error(fmt::format("{}: the element \"{}\" at ({}, {}) is left out: it lies outside the grid, x {} "
                                       "to {} and y {} to {} (move it onto a cell)",
                                       LevelName(level), element.elementID, element.xPos, element.yPos, grid.minX,
                                       grid.maxX, grid.minY, grid.maxY));
    }
    return inside;
}

void LevelSystem::UpdateThemeMap()
{
    // Skips the lookup while GenerateLevel's shared one holds; an element that arrives later makes
    // its own.
    if (!themeResolved) {
        atlasManager->UpdateThemeMap();
    }
}

Engine::Task<Engine::Handle<Engine::GameObject>> LevelSystem::SpawnAt(std::string key, Engine::Vector3 at, bool inject)
{
    // The spawn may suspend, so the object is looked up again through its handle before injection.
    // The handle is returned even when empty, and callers test it.
    Engine::Handle<Engine::GameObject> spawned = co_await objectPoolManager->Spawn(std::move(key), at);
    if (Engine::GameObject* object = spawned.Get(); object != nullptr && inject) {
        Engine::SceneContext::InjectGameObject(*container, *object);
    }
    co_return spawned;
}

// The cell is a copy and the level a shared pointer because the task can resume after the loop
// that started it has ended. The index serves only the error message.
Engine::Task<void> LevelSystem::CreateCell(GameData::CellData cell, int index,
                                           std::shared_ptr<const GameData::LevelData> level,
                                           Engine::LifetimeToken build)
{
    Engine::Handle<Engine::GameObject> spawned =
        co_await SpawnAt(miscParamBlueprint->CellID, MapPosition(cell.xPos, cell.yPos), true);
    Engine::GameObject* object = spawned.Get();
    if (object == nullptr) {
        co_return;
    }
    // A standard exception is logged with the cell's place and stops here, so the other cells are
    // still built.
    try {
        if (auto* wallCell = object->GetComponent<GamePlay::Level::WallCell>()) {
            wallCell->SetActive(cell.flags);
            if (themeResolved) {
                wallCell->SetTheme(cellSprite);
            } else {
                atlasManager->UpdateThemeMap();
                wallCell->SetTheme(atlasManager->GetSprite(atlasManager->ThemeMapAtlas, miscParamBlueprint->CellID));
            }
        }
    } catch (const std::exception& e) {
        Engine::Log::Error(fmt::format("LevelSystem: {}: cell {} at ({}, {}): {}", LevelName(*level), index, cell.xPos,
                                       cell.yPos, e.what()));
    }
}

Engine::Task<void> LevelSystem::CreateElement(GameData::ElementData element, int index,
                                              std::shared_ptr<const GameData::LevelData> level,
                                              Engine::LifetimeToken build)
{
    if (element.elementID == ArrowItemID) {
        co_return;
    }
    Engine::Handle<Engine::GameObject> spawned =
        co_await GamePlay::Elements::SpawnElement(objectPoolManager, container, LevelName(*level), element.elementID,
                                                  MapPosition(element.xPos, element.yPos), build);
    Engine::GameObject* object = spawned.Get();
    if (object == nullptr) {
        co_return;
    }
    // Each step on its own: one that fails leaves the others done.
    auto step = [&](const char* what, auto&& run) {
        try {
            run();
        } catch (const std::exception& e) {
            Engine::Log::Error(fmt::format("LevelSystem: {}: element {} '{}': {}: {}", LevelName(*level), index,
                                           element.elementID, what, e.what()));
        }
    };
    step("its theme", [&] {
        UpdateThemeMap();
        GamePlay::Elements::SetElementTheme(*object, element.elementID, *atlasManager);
    });
    // This step and the two after it test the id themselves and do nothing for an element that is
    // not theirs.
    step("the target's look", [&] { SetTargetTheme(*object, element.elementID, *level); });
    step("the boy's skin", [&] { SetPlayerSkin(*object, element.elementID, *level); });
    GetTeleport(*object, element.elementID);
}

void LevelSystem::SetTargetTheme(Engine::GameObject& object, const std::string& elementID,
                                 const GameData::LevelData& level)
{
    if (elementID != TargetID) {
        return;
    }
    auto* theme = object.GetComponent<GamePlay::Theme::TargetTheme>();
    if (theme == nullptr) {
        return;
    }
    const BlueprintLocal::ThemeReferentData& referent = themeReferentDataBlueprint->GetDataById(level.Character);
    // The level's character selects the target. An id listed in spriteTarget is shown as an image;
    // any other is passed on as a skeleton, which is set before its idle animation is started.
    if (IsSpriteTarget(referent.TargetID)) {
        theme->SetImg();
    } else {
        theme->SetSkeleton(referent.TargetID);
        theme->SetIdleAnimation();
    }
}

void LevelSystem::SetPlayerSkin(Engine::GameObject& object, const std::string& elementID,
                                const GameData::LevelData& level)
{
    if (elementID != PlayerID) {
        return;
    }
    // Takes the same character as SetTargetTheme, so the boy and the target match. An object
    // without a PlayerSkin keeps its look.
    if (auto* skin = object.GetComponent<GamePlay::Elements::Player::PlayerSkin>()) {
        skin->SetSkeleton(level.Character);
        skin->SetIdleAnimation();
    }
}

void LevelSystem::GetTeleport(Engine::GameObject& object, const std::string& elementID)
{
    // The loop goes on after a match, so a gate is added once for each time its id stands in the
    // list.
    for (const std::string& teleportID : miscParamBlueprint->TeleportID) {
        if (teleportID != elementID) {
            continue;
        }
        // A listed id whose template has no gate adds nothing: the list holds gates only.
        if (auto* gate = object.GetComponent<GamePlay::Elements::TeleportElement>()) {
            gameState->TeleportGates.emplace_back(gate);
        }
    }
}

Engine::Task<void> LevelSystem::CreateCheckPointItem(GameData::ElementData element,
                                                     std::shared_ptr<const GameData::LevelData> level,
                                                     Engine::LifetimeToken build)
{
    // The arrow appears only on a level with Tutorial set that is at or beyond MaxUnlockLevel:
    // with that value at 3, level 3 can show it and level 2 cannot.
    if (level->LevelID < localData->ClassicModeData.MaxUnlockLevel || !level->Tutorial ||
        element.elementID != ArrowItemID) {
        co_return;
    }
    co_await GamePlay::Elements::SpawnElement(objectPoolManager, container, LevelName(*level), ArrowItemID,
                                              MapPosition(element.xPos, element.yPos), build);
}

Engine::Task<void> LevelSystem::CreateCoin(std::shared_ptr<const GameData::LevelData> level,
                                           Engine::LifetimeToken build)
{
    if (!level->IsBonusLevel) {
        co_return;
    }
    Engine::AssetHandle<Engine::ObjectTemplate> handle =
        gameAssets->LoadAssetAsync<Engine::ObjectTemplate>(miscParamBlueprint->CoinID, false, "");
    if (!handle.IsValid()) {
        Engine::Log::Error(fmt::format("LevelSystem: {}: the coin template '{}' could not be loaded; no coins",
                                       LevelName(*level), miscParamBlueprint->CoinID));
        co_return;
    }
    // One template serves all the coins, so it is awaited once, before the loops. The level
    // parameter keeps the cell data alive during the wait.
    std::shared_ptr<const Engine::ObjectTemplate> coin = co_await handle;
    // The grid counted from the first cell, its bottom-left one.
    const GameData::CellData& first = level->CellData.front();
    // A 3 by 2 level whose first cell is at (0, 0) gets six coins, at x 0 to 2 and y 0 to 1.
    // Positions come from LevelSize alone, without a look at the other cells; a size of 0 either
    // way gives none.
    for (int i = 0; i < level->LevelSize.x; ++i) {
        for (int j = 0; j < level->LevelSize.y; ++j) {
            objectPoolManager->Spawn(
                coin, MapPosition(first.xPos + static_cast<float>(i), first.yPos + static_cast<float>(j)));
        }
    }
}

Engine::Task<void> LevelSystem::InitBackground(Engine::LifetimeToken build)
{
    Engine::Handle<Engine::GameObject> spawned = co_await objectPoolManager->Spawn(std::string(BackgroundID));
    Engine::GameObject* object = spawned.Get();
    if (object == nullptr) {
        co_return;
    }
    // The sprite is assigned before Stretch is called, so the stretching follows the theme's image
    // and not the template's. Either component may be absent, and the other is still handled.
    if (auto* renderer = object->GetComponent<Engine::SpriteRenderer>()) {
        renderer->SetSprite(atlasManager->GetSprite(atlasManager->ThemeMapAtlas, BackgroundSprite));
    }
    if (auto* stretch = object->GetComponent<Utils::SpriteStretch>()) {
        stretch->Stretch();
    }
}

} // namespace Systems
