// The whole start-up table load of the shipped game: the packaged archive copied to the device, unpacked,
// and every game table read, until the success signal, as the game's loader runs it at each launch.
#include "engine/async/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/di/DiContainer.h"
#include "engine/di/SignalBusInstaller.h"
#include "engine/platform/Paths.h"
#include "engine/storage/MemoryPreferenceStore.h"
#include "framework/blueprint/flow/BlueprintServicesInstaller.h"
#include "framework/blueprint/flow/LoadBlueprintDataSuccessedSignal.h"
#include "framework/core/localdata/HandleLocalDataServices.h"
#include "framework/core/root/GameConfig.h"
#include "framework/core/root/LogService.h"
#include "framework/network/NetworkServicesInstaller.h"
#include "game/model/blueprint/GameBlueprintRegistry.h"
#include "game/model/tableloader/CasualDebugBlueprintReaderManager.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

using namespace Kelvane::Scripts;

namespace {

// Wires one container with in-memory preferences and a private data folder, then times repeated
// LoadBlueprint calls on the single reader manager it resolves. A load counts as finished when the
// success signal raises a counter, so each iteration steps the main frame loop until that count
// changes. The data folder and the table registry are set before the container starts, and
// teardown lets go of the reader, disposes the container and then deletes the folder. Set-up and
// teardown stay outside the measured time.
void StartupTableLoad(benchmark::State& state)
{
    Engine::Log::SetConsoleEnabled(false);
    // The process id keeps runs going on at the same time apart: process 4242 uses
    // lanternfall-bench-tables-4242.
    const auto data =
        std::filesystem::temp_directory_path() / ("lanternfall-bench-tables-" + std::to_string(::getpid()));
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    Engine::Paths::SetDataFolder(data.string());
    BlueprintLocal::GameBlueprintRegistry::RegisterAll();

    auto container = Engine::DiContainer::Create();
    Engine::SignalBusInstaller::Install(*container);
    container->Bind<Engine::PreferenceStore>()
        .FromInstance(std::make_shared<Engine::MemoryPreferenceStore>())
        .AsSingle();
    container->Bind<ILogService>().To<LogService>().AsSingle();
    container->Bind<LocalData::HandleLocalDataServices>().AsCached();
    // The container does not construct this record itself; it resolves the store and takes what
    // Load returns.
    container->Bind<LocalData::KelvaneLocalData>()
        .FromResolveGetter<LocalData::HandleLocalDataServices>(
            [](LocalData::HandleLocalDataServices& store) { return store.Load<LocalData::KelvaneLocalData>(); })
        .AsCached();
    container->Bind<Kelvane::Editor::ServerConfig::GameConfig>()
        .FromInstance(std::make_shared<Kelvane::Editor::ServerConfig::GameConfig>(
            std::make_shared<Kelvane::Editor::ServerConfig::ServerConfig>()))
        .AsSingle();
    container->Install<BlueprintFlow::BlueprintServicesInstaller>();
    container->Install<Network::NetworkServicesInstaller>();
    // This and the Rebind below change what the blueprint installer bound, so they must follow its
    // Install.
    container->Unbind<BlueprintFlow::BlueprintReader::BlueprintReaderManager>();
    container->Rebind<BlueprintFlow::BlueprintConfig>().To<BlueprintFlow::DebugBlueprintConfig>().AsSingle();
    container->Bind<Managers::CasualDebugBlueprintReaderManager>().AsSingle();
    container->Start();
    auto loader = container->Resolve<Managers::CasualDebugBlueprintReaderManager>();
    auto bus = container->Resolve<Engine::SignalBus>();
    int loads = 0;
    auto subscription =
        bus->SubscribeScoped<BlueprintFlow::Signals::LoadBlueprintDataSuccessedSignal>([&loads] { ++loads; });

    for (auto _ : state) {
        // Taken before the call, so a signal fired inside LoadBlueprint also ends the wait. With 3
        // loads done, the loop runs until the count is 4.
        const int before = loads;
        loader->LoadBlueprint("v1.0", "test");
        while (loads == before) {
            Engine::FrameLoop::Main().Step(1.0 / 60.0);
        }
    }
    if (loader->RawBlueprints().size() != 10) {
        state.SkipWithError("the shipped archive did not give the ten tables");
    }
    state.SetItemsProcessed(state.iterations());
    loader.reset();
    container->Dispose();
    Engine::Paths::SetDataFolder("");
    std::filesystem::remove_all(data);
}
// Wall-clock time is used, so waiting and work on other threads count too.
BENCHMARK(StartupTableLoad)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
