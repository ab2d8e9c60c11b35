/*
 * Runs the table load from end to end in temporary folders: an archive lies on the device or is
 * served by a local HTTP server, the manager loads it, and the tables resolved from the container
 * are compared with the CSV rows. The table types are registered once for the suite, while the
 * folders, container and server are new for each test. Load passes the digest of the archive on
 * disk, so the address stored in the local data decides whether that copy is read or a download is
 * tried. Tests therefore prepare the archive and the address before they call Load.
 */
#include "engine/core/Digest.h"
#include "engine/core/Log.h"
#include "engine/di/DiContainer.h"
#include "engine/di/SignalBusInstaller.h"
#include "engine/platform/Application.h"
#include "engine/platform/Paths.h"
#include "engine/platform/ZipArchive.h"
#include "engine/storage/MemoryPreferenceStore.h"
#include "framework/blueprint/Blueprint.h"
#include "framework/blueprint/flow/BlueprintConfig.h"
#include "framework/blueprint/flow/BlueprintReaderManager.h"
#include "framework/blueprint/flow/BlueprintServicesInstaller.h"
#include "framework/blueprint/flow/LoadBlueprintDataProgressSignal.h"
#include "framework/blueprint/flow/LoadBlueprintDataSuccessedSignal.h"
#include "framework/blueprint/flow/PreProcessBlueprintMobile.h"
#include "framework/core/localdata/HandleLocalDataServices.h"
#include "framework/core/localdata/KelvaneLocalData.h"
#include "framework/core/root/GameConfig.h"
#include "framework/core/root/LogService.h"
#include "framework/core/utils/TypeFamily.h"
#include "framework/network/NetworkServicesInstaller.h"

#include "tests/support/AsyncTestSupport.h"
#include "tests/support/DiSignalRecorder.h"
#include "tests/support/NetTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace Kelvane::Scripts;
using namespace Kelvane::Scripts::BlueprintFlow;
using namespace Kelvane::Scripts::BlueprintFlow::BlueprintReader;
using Engine::LogCapture;
using Engine::LogType;
using Signals::LoadBlueprintDataProgressSignal;
using Signals::LoadBlueprintDataSuccessedSignal;
namespace fs = std::filesystem;

namespace FlowTables {

// The row type shared by all the tables here. Describe ties CSV column names to members, so its
// strings have to match the header line of the files written in SetUp.
struct ItemRecord {
    int ItemID = 0;
    std::string ItemName;
    static void Describe(TypeConversion::RecordMembers<ItemRecord>& m)
    {
        m.Field("ItemID", &ItemRecord::ItemID).Field("ItemName", &ItemRecord::ItemName);
    }
};

// Read from the archive.
class ArchiveThemes : public GenericBlueprintReaderByRow<int, ItemRecord> {
public:
    // The values are the file name without ".csv", whether to read from the built-in resources,
    // and the scope. With false the archive is tried first and the resources serve as the
    // fallback.
    static constexpr BlueprintReaderAttribute BlueprintReader{"ShopThemeData", false, BlueprintScope::Client};
    static constexpr CsvHeaderKeyAttribute CsvHeaderKey{"ItemID"};
};
// Read from the built-in resources, even though the archive has an entry of that name.
class ResourceModes : public GenericBlueprintReaderByRow<int, ItemRecord> {
public:
    static constexpr BlueprintReaderAttribute BlueprintReader{"ModeData", true, BlueprintScope::Both};
    static constexpr CsvHeaderKeyAttribute CsvHeaderKey{"ItemID"};
};
// Its scope keeps it out of this load: the table stays empty, and no error is logged for it.
class ServerOnly : public GenericBlueprintReaderByRow<int, ItemRecord> {
public:
    static constexpr BlueprintReaderAttribute BlueprintReader{"ServerOnly", false, BlueprintScope::Server};
    static constexpr CsvHeaderKeyAttribute CsvHeaderKey{"ItemID"};
};
// Its third data row has a key that is no number.
class BrokenRewards : public GenericBlueprintReaderByRow<int, ItemRecord> {
public:
    // The CLI scope does not keep this table out of the load, so its good rows are read and its
    // bad row is reported.
    static constexpr BlueprintReaderAttribute BlueprintReader{"BrokenRewards", true, BlueprintScope::CLI};
    static constexpr CsvHeaderKeyAttribute CsvHeaderKey{"ItemID"};
};
// Declares no attribute, so the load has no file name for it and logs a message instead of filling
// it.
class WithoutAttribute : public GenericBlueprintReaderByRow<int, ItemRecord> {};

} // namespace FlowTables

namespace {

using namespace FlowTables;

// Binary mode keeps line ends as they are, so two results can be compared byte for byte. A file
// that cannot be opened reads as an empty string.
std::string Read(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void Write(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    // The temporary stream closes at the end of the statement, so the content is on disk before
    // the caller goes on. An existing file is replaced.
    std::ofstream(path, std::ios::binary) << text;
}

template <class T> void RegisterTable(bool withAttribute = true)
{
    // The first registry needs the table's attribute. The type family takes a table without one as
    // well, which is how WithoutAttribute becomes known to the load.
    if (withAttribute) {
        BlueprintRegistry::Register<T>();
    }
    Utilities::Extension::TypeFamily<IGenericBlueprintReader>::Register<T>();
}

class BlueprintLoadFlowTest : public AsyncTesting::AsyncTest {
protected:
    // Runs once for the suite, because the registries are static and outlive the container of a
    // single test.
    static void SetUpTestSuite()
    {
        RegisterTable<ArchiveThemes>();
        RegisterTable<ResourceModes>();
        RegisterTable<ServerOnly>();
        RegisterTable<BrokenRewards>();
        RegisterTable<WithoutAttribute>(false);
    }

    void SetUp() override
    {
        AsyncTest::SetUp();
        // The process id keeps test processes that run at the same time out of each other's
        // folders. Whatever an earlier process with the same id left behind is removed first.
        root = fs::temp_directory_path() / ("lanternfall-flow-" + std::to_string(::getpid()));
        fs::remove_all(root);
        dataFolder = root / "data";
        assetsFolder = root / "assets";
        fs::create_directories(dataFolder);
        // The row differs from every archive row in these tests, so the item name tells which
        // source a table was read from.
        Write(assetsFolder / "Resources/BlueprintData/ShopThemeData.csv", "ItemID,ItemName\n1,resource theme\n");
        Write(assetsFolder / "Resources/BlueprintData/ModeData.csv", "ItemID,ItemName\n1,classic\n2,trap\n");
        Write(assetsFolder / "Resources/BlueprintData/BrokenRewards.csv", "ItemID,ItemName\n1,a\n2,b\nthree,c\n4,d\n");
        // Set before the container is built, because the archive path resolved at the end of SetUp
        // lies in the data folder.
        Engine::Paths::SetDataFolder(dataFolder.string());
        Engine::Paths::SetAssetsFolder(assetsFolder.string());

        preferences = std::make_shared<Engine::MemoryPreferenceStore>();
        serverConfig = std::make_shared<Kelvane::Editor::ServerConfig::ServerConfig>();
        container = Engine::DiContainer::Create();
        Engine::SignalBusInstaller::Install(*container);
        // The test keeps its own pointer to this store, so it can check what was really saved.
        container->Bind<Engine::PreferenceStore>().FromInstance(preferences).AsSingle();
        container->Bind<ILogService>().To<LogService>().AsSingle();
        container->Bind<LocalData::HandleLocalDataServices>().AsCached();
        // The record comes from the store's Load and is then cached, so the test and the manager
        // share one object. TrustDeviceCopy depends on this: a change to a separate copy would not
        // reach the manager.
        container->Bind<LocalData::KelvaneLocalData>()
            .FromResolveGetter<LocalData::HandleLocalDataServices>(
                [](LocalData::HandleLocalDataServices& store) { return store.Load<LocalData::KelvaneLocalData>(); })
            .AsCached();
        container->Bind<Kelvane::Editor::ServerConfig::GameConfig>()
            .FromInstance(std::make_shared<Kelvane::Editor::ServerConfig::GameConfig>(serverConfig))
            .AsSingle();
        container->Install<BlueprintServicesInstaller>();
        container->Install<Network::NetworkServicesInstaller>();
        container->Start();
        bus = container->Resolve<Engine::SignalBus>();
        // Created before any load starts, so that no signal is missed.
        successes = std::make_unique<Engine::Testing::SignalRecorder<LoadBlueprintDataSuccessedSignal>>(*bus);
        manager = container->Resolve<BlueprintReaderManager>();
        // Taken from the config, so tests put the archive exactly where the manager looks for it.
        zipPath = container->Resolve<BlueprintConfig>()->BlueprintZipFilepath();
    }

    void TearDown() override
    {
        // The recorder listens on the container's bus and the manager was resolved from the
        // container, so both are released before it is disposed.
        successes.reset();
        manager.reset();
        // Requests still running are ended before the container and the server they may be using
        // go away.
        Engine::HttpClient::Main().AbortAll();
        container->Dispose();
        container.reset();
        server.Stop();
        Engine::Paths::SetDataFolder("");
        Engine::Paths::SetAssetsFolder("");
        fs::remove_all(root);
        AsyncTest::TearDown();
    }

    // Marks the device copy as the one asked for, so the load reads it without downloading.
    void TrustDeviceCopy()
    {
        // Has to equal the default address of Load. The digest needs nothing here, since Load
        // computes it from the file itself.
        container->Resolve<LocalData::KelvaneLocalData>()->BlueprintModel.BlueprintDownloadUrl =
            "http://cdn/tables.zip";
    }

    void Load(const std::string& url = "http://cdn/tables.zip")
    {
        std::string hash = fs::exists(zipPath) ? Engine::Digest::Md5HexOfFile(zipPath) : "";
        manager->LoadBlueprint(url, hash);
        // A failed ASSERT leaves only this helper, and the calling test goes on with its own
        // checks.
        ASSERT_TRUE(NetTesting::PumpUntil([&] { return successes->Count() > 0; })) << "the load never ended";
        // A few more frames give a second signal time to arrive before the count is checked.
        Step(5);
        EXPECT_EQ(successes->Count(), 1u) << "the success signal fires once";
    }

    template <class T> std::shared_ptr<T> Table() { return container->Resolve<T>(); }

    fs::path root, dataFolder, assetsFolder;
    std::string zipPath;
    std::shared_ptr<Engine::MemoryPreferenceStore> preferences;
    std::shared_ptr<Kelvane::Editor::ServerConfig::ServerConfig> serverConfig;
    std::shared_ptr<Engine::DiContainer> container;
    std::shared_ptr<Engine::SignalBus> bus;
    std::unique_ptr<Engine::Testing::SignalRecorder<LoadBlueprintDataSuccessedSignal>> successes;
    std::shared_ptr<BlueprintReaderManager> manager;
    NetTesting::FakeHttpServer server;
};

} // namespace

// Loads one archive that exercises each table's rule at once: archive, resources, wrong scope, a
// broken row and a missing attribute.
TEST_F(BlueprintLoadFlowTest, TheDeviceCopyIsUnpackedAndEveryTableReadByItsRules)
{
    // Entries are keyed by file name, so "Data/ShopThemeData.csv" is found without its folder.
    // That file starts with a UTF-8 byte order mark, which has to be skipped or the first header
    // would not match "ItemID". Three of the four entries end in .csv when case is ignored, so
    // readme.txt is left out.
    Engine::ZipArchive::WriteFile(zipPath,
                                  {{"Data/ShopThemeData.csv", "\xEF\xBB\xBFItemID,ItemName\n1,zip theme\n2,zip two\n"},
                                   {"ModeData.csv", "ItemID,ItemName\n9,from the archive\n"},
                                   {"MiscParam.CSV", "ID,Value\n"},
                                   {"readme.txt", "not a table"}});
    const std::string before = Read(zipPath);
    TrustDeviceCopy();
    // Starts capturing just before the load, so the error count below covers the load alone.
    LogCapture log;
    Load();

    EXPECT_EQ(manager->RawBlueprints().size(), 3u) << "every entry ending in .csv, any case";
    EXPECT_TRUE(manager->RawBlueprints().count("MiscParam.CSV"));
    ASSERT_EQ(Table<ArchiveThemes>()->size(), 2u);
    EXPECT_EQ(Table<ArchiveThemes>()->GetDataById(1).ItemName, "zip theme");
    ASSERT_EQ(Table<ResourceModes>()->size(), 2u) << "a resource table ignores the archive";
    EXPECT_EQ(Table<ResourceModes>()->GetDataById(2).ItemName, "trap");
    EXPECT_EQ(Table<ServerOnly>()->size(), 0u);
    // Rows 1 and 2 are kept. The row "three,c" stops the reading, so the good row 4,d after it is
    // not added.
    EXPECT_EQ(Table<BrokenRewards>()->size(), 2u) << "the rows before the failing one stay";
    EXPECT_EQ(Table<WithoutAttribute>()->size(), 0u);

    EXPECT_EQ(Read(zipPath), before) << "the device copy is read unchanged";
    EXPECT_FALSE(container->Resolve<LocalData::KelvaneLocalData>()->BlueprintModel.BlueprintDownloadUrl->empty());
    EXPECT_TRUE(log.Contains(
                    "[BlueprintReader] Class FlowTables.WithoutAttribute does not have BlueprintReaderAttribute yet") ||
                log.Contains("does not have BlueprintReaderAttribute yet"));
    auto errors = log.Lines(LogType::Error);
    // A single error means that the broken table did not stop the others or cause errors in them.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("BrokenRewards"), std::string::npos);
    // The header counts as row 1, so "1,a" is row 2, "2,b" is row 3 and "three,c" is row 4.
    EXPECT_NE(errors[0].find("Row: 4"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("Column: 1"), std::string::npos) << errors[0];
    EXPECT_TRUE(log.Contains("[BlueprintReader] All blueprint are loaded"));
}

// Entries are read in memory under their bare file name. "../ShopThemeData.csv" fills the theme
// table like any other entry, and no file appears at the places the two names point to.
TEST_F(BlueprintLoadFlowTest, AnEntryNameIsOnlyAKeyNeverAPath)
{
    Engine::ZipArchive::WriteFile(zipPath, {{"../ShopThemeData.csv", "ItemID,ItemName\n7,climbed\n"},
                                            {"/etc/lanternfall-absolute.csv", "ItemID,ItemName\n"}});
    TrustDeviceCopy();
    Load();
    EXPECT_EQ(Table<ArchiveThemes>()->GetDataById(7).ItemName, "climbed") << "read as an entry";
    EXPECT_TRUE(manager->RawBlueprints().count("lanternfall-absolute.csv"));
    // The first path is where ".." would lead from the data folder, and the second is the data
    // folder itself.
    EXPECT_FALSE(fs::exists(root / "ShopThemeData.csv"));
    EXPECT_FALSE(fs::exists(dataFolder / "ShopThemeData.csv"));
    EXPECT_FALSE(fs::exists("/etc/lanternfall-absolute.csv"));
}

TEST_F(BlueprintLoadFlowTest, AnArchiveThatCannotServeFallsBackToTheResourcesAndStillSignalsOnce)
{
    // Each case prepares the archive in its own way and names the log text it expects. In the
    // duplicate case both entries shorten to ShopThemeData.csv, and the clash discards the whole
    // archive: neither row 5 nor row 6 appears, only the resource row. The last case shows that
    // table names are matched by case, although the .csv ending is not.
    struct Case {
        const char* name;
        std::function<void(const std::string&)> prepare;
        const char* expectedError;
    };
    const Case cases[] = {
        {"missing", [](const std::string&) {}, "is not exists!!!"},
        {"empty", [](const std::string& path) { Write(path, ""); }, "cannot be unpacked"},
        {"damaged", [](const std::string& path) { Write(path, "PK\x03\x04 this is no archive"); },
         "cannot be unpacked"},
        {"one file name twice",
         [](const std::string& path) {
             Engine::ZipArchive::WriteFile(path, {{"Data/ShopThemeData.csv", "ItemID,ItemName\n5,a\n"},
                                                  {"Other/ShopThemeData.csv", "ItemID,ItemName\n6,b\n"}});
         },
         "An item with the same key has already been added"},
        {"lower-case entry",
         [](const std::string& path) {
             Engine::ZipArchive::WriteFile(path, {{"shopthemedata.csv", "ItemID,ItemName\n5,a\n"}});
         },
         ""},
    };
    for (const Case& c : cases) {
        // Each case starts without the previous archive. Removing a file that does not exist is no
        // error, so the first case passes here too.
        fs::remove(zipPath);
        c.prepare(zipPath);
        // Load waits for a count above 0 and then expects exactly 1. A signal left from the
        // previous case would end the wait at once and spoil the count.
        successes->Clear();
        TrustDeviceCopy();
        LogCapture log;
        Load();
        // The same tables are loaded again in each case, so the sizes also show that rows do not
        // pile up from one load to the next.
        EXPECT_EQ(Table<ArchiveThemes>()->size(), 1u) << c.name;
        EXPECT_EQ(Table<ArchiveThemes>()->GetDataById(1).ItemName, "resource theme") << c.name;
        EXPECT_EQ(Table<ResourceModes>()->size(), 2u) << c.name;
        // The lower-case archive can be read and merely lacks the exact name, so it has only the
        // fallback message checked below.
        if (*c.expectedError != '\0') {
            EXPECT_TRUE(log.Contains(c.expectedError)) << c.name;
        }
        EXPECT_TRUE(log.Contains("[BlueprintReader] Blueprint ShopThemeData is not exists at the local folder, try "
                                 "to load from resource folder"))
            << c.name;
    }
}

// A resource table has no second source: when its file is missing it stays empty, and the load
// still ends with its success signal, which Load waits for.
TEST_F(BlueprintLoadFlowTest, AMissingResourceIsLoggedAndTheTableStaysEmpty)
{
    fs::remove(assetsFolder / "Resources/BlueprintData/ModeData.csv");
    TrustDeviceCopy();
    LogCapture log;
    Load();
    EXPECT_EQ(Table<ResourceModes>()->size(), 0u);
    EXPECT_TRUE(log.Contains("Load ModeData blueprint error!!!"));
    EXPECT_TRUE(log.Contains("[BlueprintReader] Unable to load ModeData from resource folder!!!"));
}

TEST_F(BlueprintLoadFlowTest, AStaleCopyIsDownloadedWithProgressAndTheAddressStored)
{
    std::string archive;
    {
        // The archive is written to disk and read back as bytes, because the server needs its
        // content in memory. The scratch file lies under root and is removed with it.
        const std::string scratch = (root / "scratch.zip").string();
        Engine::ZipArchive::WriteFile(scratch, {{"ShopThemeData.csv", "ItemID,ItemName\n3,downloaded\n"}});
        archive = Read(scratch);
    }
    // Routes match the path alone, so the query in the requested address does not matter here.
    server.Server().Get("/tables.zip", [&](const httplib::Request&, httplib::Response& response) {
        response.set_content(archive, "application/zip");
    });
    server.Server().Get("/gone.zip",
                        [](const httplib::Request&, httplib::Response& response) { response.status = 404; });
    server.Start();
    // Has to exist before the load, or the first progress signals would be missed.
    Engine::Testing::SignalRecorder<LoadBlueprintDataProgressSignal> progress(*bus);

    // No copy and no stored address exist yet, so this load has to download.
    Load(server.Url("/tables.zip?signature=secret"));
    EXPECT_EQ(Table<ArchiveThemes>()->GetDataById(3).ItemName, "downloaded");
    ASSERT_GT(progress.Count(), 0u);
    EXPECT_FLOAT_EQ(progress.Last().percent, 100.0f);
    // Progress is a percentage from 0 to 100, not a fraction, and it ends at exactly 100.
    for (const auto& signal : progress.Signals()) {
        EXPECT_GE(signal.percent, 0.0f);
        EXPECT_LE(signal.percent, 100.0f);
    }
    auto record = container->Resolve<LocalData::KelvaneLocalData>();
    // The address is stored whole, query included, because later loads compare it with the
    // requested one as it stands.
    EXPECT_EQ(record->BlueprintModel.BlueprintDownloadUrl, server.Url("/tables.zip?signature=secret"));
    EXPECT_NE(preferences->GetString("LD-KelvaneLocalData").find("tables.zip"), std::string::npos) << "saved at once";

    // A download that fails keeps the copy on the device and the stored address.
    successes->Clear();
    LogCapture log;
    // The address differs from the stored one, so a download is tried and gets a 404. The earlier
    // archive is then read again, which is why row 3 is still there.
    Load(server.Url("/gone.zip"));
    EXPECT_EQ(Table<ArchiveThemes>()->GetDataById(3).ItemName, "downloaded");
    EXPECT_EQ(record->BlueprintModel.BlueprintDownloadUrl, server.Url("/tables.zip?signature=secret"));
    EXPECT_TRUE(log.Contains("The table archive could not be downloaded"));
    // The stored address carries this query text, and no line logged during the second load may
    // repeat it.
    EXPECT_EQ(log.Count("signature=secret"), 0u);
}

// Starts from a state in which everything matches and then breaks one condition at a time. Nothing
// is loaded here, only the decision is asked for.
TEST_F(BlueprintLoadFlowTest, TheLocalCopyCountsOnlyWhenAddressDigestAndFileAllMatch)
{
    Engine::ZipArchive::WriteFile(zipPath, {{"ShopThemeData.csv", "ItemID,ItemName\n"}});
    const std::string hash = Engine::Digest::Md5HexOfFile(zipPath);
    auto record = container->Resolve<LocalData::KelvaneLocalData>();
    record->BlueprintModel.BlueprintDownloadUrl = "u";
    EXPECT_TRUE(manager->IsLoadLocalBlueprint("u", hash));
    // Addresses are compared by case, so "U" is not "u".
    EXPECT_FALSE(manager->IsLoadLocalBlueprint("U", hash));
    EXPECT_FALSE(manager->IsLoadLocalBlueprint("u", "test"));
    record->BlueprintModel.BlueprintDownloadUrl.reset();
    // Having no stored address is not the same as an empty one, so an empty request does not match
    // it either.
    EXPECT_FALSE(manager->IsLoadLocalBlueprint("", hash));
    record->BlueprintModel.BlueprintDownloadUrl = "u";
    fs::remove(zipPath);
    // The address matches again, but without a file an empty digest does not count as a match.
    EXPECT_FALSE(manager->IsLoadLocalBlueprint("u", ""));
}

// Version 1.2 gives Blueprints_v1.2.zip, while the format variant keeps the {0} placeholder. The
// debug config ignores its version: 7.0 still gives v1.0. Both are created directly and use the
// data folder set in SetUp.
TEST_F(BlueprintLoadFlowTest, TheArchiveIsNamedByVersionOrFixedForTheDebugConfig)
{
    BlueprintConfig config;
    config.CurrentBlueprintVersion = "1.2";
    EXPECT_EQ(config.BlueprintZipFilepath(), dataFolder.string() + "/Blueprints_v1.2.zip");
    EXPECT_EQ(config.BlueprintZipFilepathFormat(), dataFolder.string() + "/Blueprints_v{0}.zip");
    DebugBlueprintConfig debug;
    debug.CurrentBlueprintVersion = "7.0";
    EXPECT_EQ(debug.BlueprintZipFilepath(), dataFolder.string() + "/Blueprints_v1.0.zip");
}

// Goes through three states in order: no packaged archive, an unreadable one over an existing
// device copy, and a good one. The middle state needs the device copy written before it, to show
// that a bad package leaves it alone.
TEST_F(BlueprintLoadFlowTest, ThePackagedArchiveReplacesTheDeviceCopyOnlyWhenItIsAReadableArchive)
{
    auto copier = container->Resolve<PreProcessBlueprintMobile>();
    const fs::path packaged = assetsFolder / "StreamingAssets" / PreProcessBlueprintMobile::FileName;
    const fs::path device = dataFolder / PreProcessBlueprintMobile::FileName;
    // Starts the copy and pumps frames until its task ends. The task has to succeed in every
    // state, so a missing or damaged package is reported in the log at most, never as a failed
    // task.
    auto copy = [&] {
        auto task = copier->LoadStreamAsset();
        ASSERT_TRUE(NetTesting::PumpUntil([&] { return task.IsCompleted(); }));
        EXPECT_TRUE(task.IsSucceeded());
    };

    LogCapture log;
    copy();
    EXPECT_FALSE(fs::exists(device)) << "nothing is written for a missing archive";
    EXPECT_TRUE(log.Contains("is missing; the copy on the device is kept as it was"));

    Engine::ZipArchive::WriteFile(device.string(), {{"ShopThemeData.csv", "ItemID,ItemName\n1,device\n"}});
    const std::string deviceCopy = Read(device);
    // The first input is empty. The second begins with the four bytes that open a zip entry, so a
    // check of the signature alone would accept it. The length of 11 is those 4 bytes plus the 7
    // of "garbage".
    for (const std::string& bad : {std::string(), std::string("PK\x03\x04garbage", 11)}) {
        // This also creates the StreamingAssets folder, which SetUp leaves out.
        Write(packaged, bad);
        copy();
        EXPECT_EQ(Read(device), deviceCopy);
    }

    Engine::ZipArchive::WriteFile(packaged.string(), {{"ShopThemeData.csv", "ItemID,ItemName\n1,packaged\n"}});
    copy();
    EXPECT_EQ(Read(device), Read(packaged));
    // Runs after the failed and the successful copies, so it covers temporary files from both.
    for (const auto& entry : fs::directory_iterator(dataFolder)) {
        EXPECT_EQ(entry.path().filename().string().find(".part"), std::string::npos) << "no temporary file stays";
    }
}
