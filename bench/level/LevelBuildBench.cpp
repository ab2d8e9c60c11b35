// ReGenerateLevel of a 10 x 16 level with 20 elements in the game scene (the executable's containers,
// headless): with the pools warm (every object of the level given out before and back in its pool) and the first
// build of a fresh scene (templates loaded, pools empty, so every object is made from its template). The time is
// the call: the synchronous part of the build, which makes every object of a level whose templates are loaded.
#include "game/gameplay/level/LevelSystem.h"
#include "tests/support/GameWorld.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>

namespace {

constexpr int Columns = 10;
constexpr int Rows = 16;

BlueprintLocal::LevelDataRecord BigLevel()
{
    nlohmann::json cells = nlohmann::json::array();
    for (int j = 0; j < Rows; ++j) {
        for (int i = 0; i < Columns; ++i) {
            cells.push_back({{"flags", {j == Rows - 1, j == 0, i == 0, i == Columns - 1}},
                             {"xPos", i - (Columns - 1) / 2.0f},
                             {"yPos", j - (Rows - 1) / 2.0f}});
        }
    }
    const char* kinds[] = {"player", "target",     "hole",          "hole",         "box",      "box",   "light",
                           "light",  "teleport_1", "teleport_1",    "button_1",     "gate_1_h", "thorn", "thorn",
                           "coin",   "coin",       "gun_fire_left", "gun_ice_down", "switch",   "hole"};
    nlohmann::json elements = nlohmann::json::array();
    for (int k = 0; k < 20; ++k) {
        elements.push_back({{"elementID", kinds[k]},
                            {"xPos", (k % Columns) - (Columns - 1) / 2.0f},
                            {"yPos", (k / Columns) * 5 - (Rows - 1) / 2.0f + 1}});
    }
    BlueprintLocal::LevelDataRecord record;
    record.LevelID = 1;
    record.LevelSize = {Columns, Rows};
    record.TileData = cells.dump();
    record.ElementData = elements.dump();
    record.Character = "boy";
    return record;
}

// The world with the big level current and its templates loaded (one build, its loads waited for).
std::unique_ptr<GameTesting::GameWorld> World()
{
    auto world = std::make_unique<GameTesting::GameWorld>();
    world->Start();
    world->DriveLevelsByHand();
    world->state->CurrentLevelData = std::make_shared<GameData::LevelData>(BigLevel());
    world->levels->ReGenerateLevel();
    GameTesting::GameWorld::FramesUntil([] { return false; }, 1.0);
    return world;
}

void ReGenerateLevelWarmPools(benchmark::State& state)
{
    auto world = World();
    for (auto _ : state) {
        world->levels->ReGenerateLevel();
    }
}

void ReGenerateLevelFirstBuild(benchmark::State& state)
{
    auto world = World();
    auto pool = world->run->Project()->Resolve<Kelvane::Scripts::Utilities::ObjectPool::ObjectPoolManager>();
    auto assets = world->run->Project()->Resolve<Kelvane::Scripts::Assets::IGameAssets>();
    for (auto _ : state) {
        state.PauseTiming();
        // Every pool of the level emptied: its copies destroyed, its template kept loaded.
        world->levels->ClearLevel();
        for (const char* key :
             {"cell", "player", "target", "hole", "box", "light", "teleport_1", "button_1", "gate_1_h", "thorn", "coin",
              "gun_fire_left", "gun_ice_down", "switch", "background", "projectile_fire", "projectile_ice"}) {
            auto handle = assets->LoadAssetAsync<Engine::ObjectTemplate>(key, false, "");
            if (auto prefab = handle.WaitForCompletion()) {
                pool->CleanUpPooled(prefab);
            }
        }
        GameTesting::GameWorld::Frame();
        state.ResumeTiming();
        world->levels->ReGenerateLevel();
    }
}

} // namespace

BENCHMARK(ReGenerateLevelWarmPools)->Unit(benchmark::kMillisecond);
BENCHMARK(ReGenerateLevelFirstBuild)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
