// What the asset system costs on the main thread: reading the catalog at start-up, a load of a key whose asset
// is alive (the common case: pools and screens ask again and again), a sprite reference of a template field,
// and reading a template with includes into objects.
#include "engine/assets/AssetFiles.h"
#include "engine/assets/AssetSystem.h"
#include "engine/assets/TemplateIncludes.h"
#include "engine/async/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/platform/Paths.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteResolver.h"
#include "engine/scene/ObjectTemplate.h"
#include "tests/support/DemoAssets.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

using namespace Engine;

namespace {

std::string Assets()
{
    const char* env = std::getenv("LANTERNFALL_ASSETS");
    return env != nullptr ? env : Paths::AssetsFolder();
}

void BM_CatalogParse(benchmark::State& state)
{
    std::string text = Detail::ReadTextFile(Assets() + "/catalog.json");
    for (auto _ : state) {
        auto catalog = AssetCatalog::Parse(text, "catalog.json");
        benchmark::DoNotOptimize(catalog.Entries().size());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_CatalogParse);

void BM_LoadOfLiveAsset(benchmark::State& state)
{
    FrameLoop::Main();
    AssetSystem assets(Assets());
    auto held = assets.LoadAssetAsync<SpriteAtlas>("tilemap_1");
    held.WaitForCompletion();
    for (auto _ : state) {
        auto handle = assets.LoadAssetAsync<SpriteAtlas>("tilemap_1");
        benchmark::DoNotOptimize(handle.Result().get());
    }
}
BENCHMARK(BM_LoadOfLiveAsset);

void BM_SpriteReference(benchmark::State& state)
{
    FrameLoop::Main();
    AssetSystem assets(Assets());
    auto held = assets.LoadAssetAsync<SpriteAtlas>("gameplay");
    held.WaitForCompletion();
    for (auto _ : state) {
        benchmark::DoNotOptimize(SpriteResolver::Resolve("gameplay/boy_Idle_0").get());
    }
}
BENCHMARK(BM_SpriteReference);

// The worker's part of a template load: the file and its includes read and merged (a cell of the tests' demo
// content over the shipped art, tests/data/demo).
void BM_TemplateIncludes(benchmark::State& state)
{
    TestSupport::DemoAssets demo(Assets());
    auto catalog = std::make_shared<const AssetCatalog>(AssetCatalog::LoadFile(demo.Folder() + "/catalog.json"));
    Detail::TemplateIncludes includes(catalog, demo.Folder());
    const CatalogEntry& cell = *catalog->Find("demo_cell");
    for (auto _ : state) {
        auto document = includes.LoadTemplate(cell);
        benchmark::DoNotOptimize(document.size());
    }
}
BENCHMARK(BM_TemplateIncludes);

// A whole forced template load whose atlas is alive: read, includes, objects and sprite fields.
void BM_ForcedTemplateLoad(benchmark::State& state)
{
    FrameLoop::Main();
    RegisterRenderComponents();
    TestSupport::DemoAssets demo(Assets());
    AssetSystem assets(demo.Folder());
    auto held = assets.LoadAssetAsync<SpriteAtlas>("tilemap_1");
    held.WaitForCompletion();
    for (auto _ : state) {
        auto handle = assets.LoadAssetAsync<ObjectTemplate>("demo_cell");
        benchmark::DoNotOptimize(handle.WaitForCompletion().get());
        handle.Release();
    }
}
BENCHMARK(BM_ForcedTemplateLoad);

} // namespace

int main(int argc, char** argv)
{
    Log::SetConsoleEnabled(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
