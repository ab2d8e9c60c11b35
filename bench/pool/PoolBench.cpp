// The object pool against making and destroying copies, and the cost of taking a level's worth of copies back.
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/SceneManager.h"
#include "framework/core/assets/GameAssets.h"
#include "framework/core/pool/ObjectPoolManager.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using Kelvane::Scripts::Utilities::ObjectPool::ObjectPoolManager;

namespace {

std::shared_ptr<const Engine::ObjectTemplate> CellTemplate()
{
    static auto cell = Engine::ObjectTemplate::Parse(
        R"({"name": "Cell", "children": [{"name": "Top"}, {"name": "Right"}, {"name": "Bottom"}, {"name": "Left"}]})",
        "cell.json");
    return cell;
}

// One copy out and back, again and again: the pool's steady state.
void BM_SpawnAndRecycle(benchmark::State& state)
{
    Engine::Log::SetConsoleEnabled(false);
    Engine::SceneManager::Reset();
    ObjectPoolManager manager(std::make_shared<Kelvane::Scripts::Assets::GameAssets>());
    auto cell = CellTemplate();
    for (auto _ : state) {
        Engine::GameObject* copy = manager.Spawn(cell);
        manager.Recycle(copy);
        benchmark::DoNotOptimize(copy);
    }
    Engine::SceneManager::Reset();
}
BENCHMARK(BM_SpawnAndRecycle);

// The same without a pool: a new copy each time, destroyed at once.
void BM_InstantiateAndDestroy(benchmark::State& state)
{
    Engine::SceneManager::Reset();
    auto cell = CellTemplate();
    for (auto _ : state) {
        Engine::GameObject& copy = Engine::Instantiate(*cell);
        Engine::DestroyImmediate(copy);
        benchmark::DoNotOptimize(&copy);
    }
    Engine::SceneManager::Reset();
}
BENCHMARK(BM_InstantiateAndDestroy);

// A level's cells given out and all taken back (the level rebuild).
void BM_SpawnLevelAndRecycleAll(benchmark::State& state)
{
    Engine::SceneManager::Reset();
    ObjectPoolManager manager(std::make_shared<Kelvane::Scripts::Assets::GameAssets>());
    auto cell = CellTemplate();
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        for (int i = 0; i < count; ++i) {
            benchmark::DoNotOptimize(manager.Spawn(cell));
        }
        manager.RecycleAll();
    }
    state.SetItemsProcessed(state.iterations() * count);
    Engine::SceneManager::Reset();
}
BENCHMARK(BM_SpawnLevelAndRecycleAll)->Arg(64)->Arg(256);

} // namespace

BENCHMARK_MAIN();
