/*
 * Loads the game's tables the way a launch does and compares them with the CSV files they were
 * packed from. The fixture points the paths at a temporary data folder and the real assets, builds
 * the container with the game's loader, and records the success signal. LoadBlueprint returns at
 * once, so the tests step frames until the signal arrives and only then resolve the tables. A
 * separate test compares the committed archive with the CSV folder, without any container.
 */
#include "game/model/tableloader/CasualDebugBlueprintReaderManager.h"

#include "engine/core/Log.h"
#include "engine/di/DiContainer.h"
#include "engine/di/SignalBusInstaller.h"
#include "engine/platform/Paths.h"
#include "engine/platform/ZipArchive.h"
#include "engine/storage/MemoryPreferenceStore.h"
#include "framework/blueprint/flow/BlueprintServicesInstaller.h"
#include "framework/blueprint/flow/LoadBlueprintDataSuccessedSignal.h"
#include "framework/core/localdata/HandleLocalDataServices.h"
#include "framework/core/root/GameConfig.h"
#include "framework/core/root/LogService.h"
#include "framework/network/NetworkServicesInstaller.h"
#include "game/model/blueprint/BonusLevelDataBlueprint.h"
#include "game/model/blueprint/ClassicLevelDataBlueprint.h"
#include "game/model/blueprint/DailyRewardDataBlueprint.h"
#include "game/model/blueprint/GameBlueprintRegistry.h"
#include "game/model/blueprint/MiscParamBlueprint.h"
#include "game/model/blueprint/ModeDataBlueprint.h"
#include "game/model/blueprint/PencilColorDataBlueprint.h"
#include "game/model/blueprint/ShopDecorationDataBlueprint.h"
#include "game/model/blueprint/ShopLineRenderData.h"
#include "game/model/blueprint/ShopThemeDataBlueprint.h"
#include "game/model/blueprint/ThemeReferentDataBlueprint.h"

#include "tests/support/AsyncTestSupport.h"
#include "tests/support/DiSignalRecorder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <thread>

using namespace Kelvane::Scripts;
using namespace Kelvane::Scripts::BlueprintFlow;
using namespace BlueprintLocal;
using Managers::CasualDebugBlueprintReaderManager;
namespace fs = std::filesystem;

namespace {

std::string AssetsFolder()
{
    // The environment variable wins over the path compiled in, so the same binary can be run
    // against another assets folder.
    const char* folder = std::getenv("LANTERNFALL_ASSETS");
    return folder != nullptr ? folder : LANTERNFALL_SOURCE_ASSETS;
}

std::string Read(const fs::path& path)
{
    // Binary mode keeps the bytes as they are, which the archive comparison depends on. A file
    // that cannot be opened gives an empty string and no error, so callers check for emptiness
    // themselves.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The table as read straight from its file in the built-in resources.
template <class T> T ReadDirectly()
{
    T table;
    // The table type itself names its file, so a test needs nothing but the type. This path goes
    // around the archive and the loader, which makes it an independent reference.
    table.DeserializeFromCsv(Read(fs::path(AssetsFolder()) / "Resources/BlueprintData" /
                                  (std::string(T::BlueprintReader.DataPath()) + ".csv")));
    return table;
}

// Steps frames until `done` holds or a minute of real time has passed (the copy and the reads run on
// worker threads in real time).
bool RunUntil(const std::function<bool()>& done)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // The condition is tested before the clock, so one that already holds returns true without
    // stepping a frame, even after the deadline.
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        Engine::FrameLoop::Main().Step(1.0 / 60.0);
        // A frame advances game time by a sixtieth of a second but takes far less real time. The
        // short sleep gives the worker threads a chance to run instead of spinning through frames.
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

// The project container as the game builds it for its tables: the framework's table and network
// installers, then the game's loader in place of the framework's and the fixed archive name.
class CasualTableLoadTest : public AsyncTesting::AsyncTest {
protected:
    // Once for the whole suite and before the first SetUp, so the tables are registered when a
    // container installs the blueprint services.
    static void SetUpTestSuite() { GameBlueprintRegistry::RegisterAll(); }

    void SetUp() override
    {
        AsyncTest::SetUp();
        // The process ID keeps test processes running side by side out of each other's folder.
        // What an earlier process with the same ID left behind is removed first.
        dataFolder = fs::temp_directory_path() / ("lanternfall-casual-tables-" + std::to_string(::getpid()));
        fs::remove_all(dataFolder);
        fs::create_directories(dataFolder);
        // Both paths are set before anything is resolved from the container, so no service can
        // start with the folders of an earlier test.
        Engine::Paths::SetDataFolder(dataFolder.string());
        Engine::Paths::SetAssetsFolder(AssetsFolder());

        container = Engine::DiContainer::Create();
        Engine::SignalBusInstaller::Install(*container);
        // Preferences stay in memory, so a run neither reads nor changes stored ones.
        container->Bind<Engine::PreferenceStore>()
            .FromInstance(std::make_shared<Engine::MemoryPreferenceStore>())
            .AsSingle();
        container->Bind<ILogService>().To<LogService>().AsSingle();
        container->Bind<LocalData::HandleLocalDataServices>().AsCached();
        // Resolved through the store's Load rather than built by the container, so the injected
        // object is the record the store knows about and can write back.
        container->Bind<LocalData::KelvaneLocalData>()
            .FromResolveGetter<LocalData::HandleLocalDataServices>(
                [](LocalData::HandleLocalDataServices& store) { return store.Load<LocalData::KelvaneLocalData>(); })
            .AsCached();
        container->Bind<Kelvane::Editor::ServerConfig::GameConfig>()
            .FromInstance(std::make_shared<Kelvane::Editor::ServerConfig::GameConfig>(
                std::make_shared<Kelvane::Editor::ServerConfig::ServerConfig>()))
            .AsSingle();
        container->Install<BlueprintServicesInstaller>();
        container->Install<Network::NetworkServicesInstaller>();
        // This has to follow the installer that bound the framework's loader. The game's loader is
        // then bound under its own type, and the configuration is rebound so that the archive name
        // is the fixed one.
        container->Unbind<BlueprintReader::BlueprintReaderManager>();
        container->Rebind<BlueprintConfig>().To<DebugBlueprintConfig>().AsSingle();
        container->Bind<CasualDebugBlueprintReaderManager>().AsSingle();
        container->Start();
        // Subscribed before any load begins, so even the earliest success signal is counted.
        successes = std::make_unique<Engine::Testing::SignalRecorder<Signals::LoadBlueprintDataSuccessedSignal>>(
            *container->Resolve<Engine::SignalBus>());
        loader = container->Resolve<CasualDebugBlueprintReaderManager>();
    }
    void TearDown() override
    {
        // The recorder and the loader are let go before the container they came from is disposed.
        // The folder is deleted last, once the services that used it are gone.
        successes.reset();
        loader.reset();
        container->Dispose();
        container.reset();
        Engine::Paths::SetDataFolder("");
        Engine::Paths::SetAssetsFolder("");
        fs::remove_all(dataFolder);
        AsyncTest::TearDown();
    }

    template <class T> void ExpectSameAsFile()
    {
        auto loaded = container->Resolve<T>();
        T direct = ReadDirectly<T>();
        // Two empty tables would compare equal, so a missing CSV file could pass unnoticed without
        // this check.
        EXPECT_GT(direct.size(), 0u) << T::BlueprintReader.DataPath();
        // Compares the serialized rows, so the table types need no equality operator of their own.
        EXPECT_EQ(loaded->SerializeToRawData(), direct.SerializeToRawData()) << T::BlueprintReader.DataPath();
    }

    fs::path dataFolder;
    std::shared_ptr<Engine::DiContainer> container;
    std::unique_ptr<Engine::Testing::SignalRecorder<Signals::LoadBlueprintDataSuccessedSignal>> successes;
    std::shared_ptr<CasualDebugBlueprintReaderManager> loader;
};

} // namespace

TEST_F(CasualTableLoadTest, StartUpCopiesTheShippedArchiveReadsEveryTableAndSignalsOnce)
{
    // Captures from before the load, so warnings and errors raised during the copy or the reads
    // are caught as well.
    Engine::LogCapture log;
    loader->LoadBlueprint("v1.0", "test");
    // The version passed to LoadBlueprint shows up in the name of the device copy: "v1.0" gives
    // Blueprints_v1.0.zip.
    const fs::path device = dataFolder / "Blueprints_v1.0.zip";
    EXPECT_FALSE(fs::exists(device)) << "the call returns before the archive is copied";
    EXPECT_EQ(successes->Count(), 0u);

    ASSERT_TRUE(RunUntil([&] { return successes->Count() > 0; }));
    // A few more frames give a second signal time to arrive. Without them the count of 1 would
    // only show that the wait had ended at the first one.
    Step(5);
    EXPECT_EQ(successes->Count(), 1u);
    EXPECT_EQ(Read(device), Read(fs::path(AssetsFolder()) / "StreamingAssets/Blueprints_v1.0.zip"));
    // Ten raw tables: the nine compared as a whole below, plus the parameter table compared field
    // by field.
    EXPECT_EQ(loader->RawBlueprints().size(), 10u);
    EXPECT_TRUE(log.Lines(Engine::LogType::Error).empty());
    EXPECT_TRUE(log.Lines(Engine::LogType::Warning).empty());
    EXPECT_TRUE(log.Contains("[BlueprintReader] All blueprint are loaded"));

    ExpectSameAsFile<ClassicLevelDataBlueprint>();
    ExpectSameAsFile<BonusLevelDataBlueprint>();
    ExpectSameAsFile<ShopDecorationDataBlueprint>();
    ExpectSameAsFile<ShopThemeDataBlueprint>();
    ExpectSameAsFile<PencilColorDataBlueprint>();
    ExpectSameAsFile<ThemeReferentDataBlueprint>();
    ExpectSameAsFile<ModeDataBlueprint>();
    ExpectSameAsFile<DailyRewardDataBlueprint>();
    ExpectSameAsFile<ShopLineRenderData::ShopLineRenderDataBlueprint>();
    auto misc = container->Resolve<MiscParamBlueprint>();
    MiscParamBlueprint direct = ReadDirectly<MiscParamBlueprint>();
    // The parameters are single named values rather than rows, so they are checked one member at a
    // time.
    EXPECT_EQ(misc->PencilID, direct.PencilID);
    EXPECT_EQ(misc->CellID, direct.CellID);
    EXPECT_EQ(misc->PlayerSpeed, direct.PlayerSpeed);
    EXPECT_EQ(misc->CantDrawTag, direct.CantDrawTag);
    EXPECT_EQ(misc->LevelShowRate, direct.LevelShowRate);
    EXPECT_EQ(misc->OffsetMap.x, direct.OffsetMap.x);
    // Guards the comparisons above: if both sides had failed to read, their defaults would agree.
    EXPECT_FALSE(misc->PencilID.empty());
}

TEST_F(CasualTableLoadTest, TheDeviceCopyIsAlwaysTheOneToRead)
{
    // The answer is the same with empty arguments as with a real version, so neither has to be
    // known before the device copy is chosen.
    EXPECT_TRUE(loader->IsLoadLocalBlueprint("", ""));
    EXPECT_TRUE(loader->IsLoadLocalBlueprint("v1.0", "test"));
}

// The archive that ships with the game is committed; it must hold exactly the tables of the built-in
// resources. When this fails, run tools/blueprints/pack.sh and commit the archive it writes.
TEST(ShippedTableArchive, HoldsExactlyTheBuiltInTables)
{
    const fs::path tables = fs::path(AssetsFolder()) / "Resources/BlueprintData";
    // Maps sort by name, so neither the order of the directory listing nor that of the archive
    // entries affects the comparison.
    std::map<std::string, std::string> expected;
    for (const auto& entry : fs::directory_iterator(tables)) {
        if (entry.path().extension() == ".csv") {
            // The key is the bare file name, so an archive that stored its entries under a folder
            // would not match.
            expected[entry.path().filename().string()] = Read(entry.path());
        }
    }
    std::map<std::string, std::string> shipped;
    for (auto& entry : Engine::ZipArchive::ReadFile(AssetsFolder() + "/StreamingAssets/Blueprints_v1.0.zip")) {
        shipped[entry.name] = std::move(entry.data);
    }
    // An empty tables folder would otherwise agree with an empty archive, and the test would pass
    // without comparing anything.
    ASSERT_FALSE(expected.empty());
    // Comparing whole maps catches a missing table, an extra one and changed content alike.
    EXPECT_EQ(shipped, expected) << "assets/StreamingAssets/Blueprints_v1.0.zip is stale: run tools/blueprints/pack.sh";
}
