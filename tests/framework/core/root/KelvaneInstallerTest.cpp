/*
 * Installs the framework root into a fresh container and checks which services are shared, which
 * exist at start, the order the sub-installers run in, and where preferences end up. The fixture
 * binds an in-memory preference store first, so saves can be counted without touching the disk;
 * one plain test leaves the store out and looks for the SQLite file. Tests go from Install through
 * Start to Resolve and read the outcome from the container, the log or the store. The last test
 * runs the build-line component without a container.
 */
#include "framework/core/root/KelvaneInstaller.h"

#include "engine/async/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/di/DiContainer.h"
#include "engine/platform/Application.h"
#include "engine/platform/Paths.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/MemoryPreferenceStore.h"
#include "engine/storage/SqlitePreferenceStore.h"
#include "engine/ui/Text.h"
#include "framework/blueprint/flow/BlueprintReaderManager.h"
#include "framework/blueprint/flow/LoadBlueprintDataSuccessedSignal.h"
#include "framework/core/assets/GameAssets.h"
#include "framework/core/extras/AutoCooldownTimer.h"
#include "framework/core/extras/Fps.h"
#include "framework/core/localdata/HandleLocalDataServices.h"
#include "framework/core/localdata/KelvaneLocalData.h"
#include "framework/core/pool/ObjectPoolManager.h"
#include "framework/core/root/ApplicationPauseSignal.h"
#include "framework/core/root/GameConfig.h"
#include "framework/core/root/GameInfoComponent.h"
#include "framework/core/root/ILogService.h"
#include "framework/core/root/MinimizeAppService.h"
#include "framework/core/root/PlayerState.h"
#include "framework/core/root/UpdateTimeAfterFocusSignal.h"
#include "framework/core/root/VantorVersion.h"
#include "framework/network/HttpClientService.h"
#include "framework/network/login/AuthenticationService.h"
#include "framework/network/login/GoogleAuthenticationService.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

using namespace Kelvane::Scripts;
using Kelvane::Scripts::LocalData::HandleLocalDataServices;
using Kelvane::Scripts::LocalData::KelvaneLocalData;
using Kelvane::Scripts::Utilities::ObjectPool::ObjectPoolManager;

namespace {

// The project-wide container as the game builds it: the preference store first, then the framework root.
class KelvaneInstallerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Scene and application state is static and shared by the whole test binary, so leftovers
        // of an earlier test are cleared first.
        Engine::SceneManager::Reset();
        Engine::Application::ResetForTests();
        preferences = std::make_shared<Engine::MemoryPreferenceStore>();
        container = Engine::DiContainer::Create();
        // Has to be bound before the root is installed: with no store bound, the root supplies a
        // SQLite one.
        container->Bind<Engine::PreferenceStore>().FromInstance(preferences).AsSingle();
    }
    void TearDown() override
    {
        // Disposed before the resets, so that services let go of scene objects and application
        // callbacks while both still exist.
        container->Dispose();
        container.reset();
        Engine::SceneManager::Reset();
        Engine::Application::ResetForTests();
    }

    std::shared_ptr<Engine::MemoryPreferenceStore> preferences;
    std::shared_ptr<Engine::DiContainer> container;
};

} // namespace

TEST_F(KelvaneInstallerTest, BuildingTheProjectContainerWritesTheLogServiceLineOnce)
{
    Engine::LogCapture log;
    container->Install<KelvaneInstaller>();
    container->Start();
    EXPECT_EQ(log.Count("--Init Log service!--"), 1u);
    // Comparing the whole list also shows that nothing else wrote a plain message during start-up.
    EXPECT_EQ(log.Lines(Engine::LogType::Message), (std::vector<std::string>{"--Init Log service!--"}));

    container->Resolve<ILogService>();
    container->Resolve<ILogService>()->Log("again");
    EXPECT_EQ(log.Count("--Init Log service!--"), 1u) << "the service is made once";
}

TEST_F(KelvaneInstallerTest, TheFrameworkServicesAreSharedAndTheEagerOnesExistAtStart)
{
    container->Install<KelvaneInstaller>();
    container->Start();

    EXPECT_NE(ObjectPoolManager::Instance(), nullptr) << "the pool manager is made when the container starts";
    EXPECT_EQ(container->Resolve<ObjectPoolManager>().get(), ObjectPoolManager::Instance());
    auto assets = container->Resolve<Assets::IGameAssets>();
    EXPECT_NE(dynamic_cast<Assets::GameAssets*>(assets.get()), nullptr);
    EXPECT_EQ(assets, container->Resolve<Assets::IGameAssets>());

    auto store = container->Resolve<HandleLocalDataServices>();
    // Were these two objects, a change made through the injected record would not be in what the
    // store writes on pause.
    EXPECT_EQ(container->Resolve<KelvaneLocalData>(), store->Load<KelvaneLocalData>())
        << "the record is the store's live object";
    EXPECT_EQ(container->Resolve<PlayerState>(), container->Resolve<PlayerState>());

    auto fps = container->Resolve<Utilities::Fps>();
    ASSERT_TRUE(fps);
    // One frame gives the overlay its turn to run before its active flag is read.
    Engine::FrameLoop::Main().Step(1.0 / 60.0);
    EXPECT_FALSE(fps->gameObject().ActiveSelf()) << "the overlay switches itself off";

    // The application services: the signals are declared, the timer factory is pooled, and going to the
    // background writes every live record.
    auto bus = container->Resolve<Engine::SignalBus>();
    EXPECT_TRUE(bus->IsDeclared<ApplicationPauseSignal>());
    EXPECT_TRUE(bus->IsDeclared<UpdateTimeAfterFocusSignal>());
    auto factory = container->Resolve<Utilities::AutoCooldownTimer::Factory>();
    EXPECT_TRUE(factory->Pool());
    ASSERT_TRUE(container->Resolve<MinimizeAppService>());
    // The record became live when it was loaded through the store above, so pausing writes it in a
    // single save.
    Engine::Application::NotifyPause(true);
    EXPECT_EQ(preferences->SaveCount(), 1);
    EXPECT_TRUE(preferences->HasKey("LD-KelvaneLocalData"));
    Engine::Application::NotifyPause(false);
    EXPECT_EQ(preferences->SaveCount(), 1);
}

TEST_F(KelvaneInstallerTest, SubInstallersRunInTheirOrder)
{
    // Used twice: as a filter that picks the sub-installers out of everything that ran, and as the
    // ranking for the sort check at the end.
    const std::vector<std::string> order{"BlueprintServicesInstaller",  "NetworkServicesInstaller",
                                         "ScreenFlowInstaller",         "ServicesLoginInstaller",
                                         "ApplicationServiceInstaller", "GameQueueActionInstaller"};
    container->Install<KelvaneInstaller>();
    // The installers that really ran, by their short names, after the root itself.
    std::vector<std::string> ran;
    for (const std::string& name : container->InstalledInstallers()) {
        // Keeps what follows the last ':', so "A::B" becomes "B"; a name without ':' is kept
        // whole, from position 0.
        ran.push_back(name.substr(name.rfind(':') == std::string::npos ? 0 : name.rfind(':') + 1));
    }
    ASSERT_FALSE(ran.empty());
    EXPECT_EQ(ran.front(), "KelvaneInstaller");
    std::vector<std::string> subInstallers;
    for (const std::string& name : ran) {
        if (std::find(order.begin(), order.end(), name) != order.end()) {
            subInstallers.push_back(name);
        }
    }
    // Every one that is built ran once, in the fixed order (the application services at least, now).
    std::vector<std::string> expected;
    for (const auto& run : KelvaneInstaller::SubInstallers()) {
        // A table entry with a null install function counts as not built and is not expected to
        // run.
        if (run.install != nullptr) {
            expected.push_back(run.name);
        }
    }
    // Without this, two empty lists would compare equal below and the test would pass with no
    // sub-installer run.
    EXPECT_NE(std::find(subInstallers.begin(), subInstallers.end(), "ApplicationServiceInstaller"),
              subInstallers.end());
    EXPECT_EQ(subInstallers, expected);
    // The comparator ranks a name by its position in order, so NetworkServicesInstaller (1) comes
    // before ScreenFlowInstaller (2). The equality above ties the run to the installer's own
    // table; this check ties it to the fixed sequence, so a reordered table fails here.
    EXPECT_TRUE(std::is_sorted(subInstallers.begin(), subInstallers.end(), [&](const auto& a, const auto& b) {
        return std::find(order.begin(), order.end(), a) < std::find(order.begin(), order.end(), b);
    }));
}

TEST_F(KelvaneInstallerTest, TheTableLoadNetworkAndLoginServicesAreBound)
{
    container->Bind<Kelvane::Editor::ServerConfig::GameConfig>()
        .FromInstance(std::make_shared<Kelvane::Editor::ServerConfig::GameConfig>(
            std::make_shared<Kelvane::Editor::ServerConfig::ServerConfig>()))
        .AsSingle();
    container->Install<KelvaneInstaller>();
    container->Start();
    EXPECT_NE(dynamic_cast<Network::HttpClientService*>(container->Resolve<Network::IHttpService>().get()), nullptr);
    EXPECT_TRUE(container->Resolve<Network::Login::AuthenticationService>());
    // Read after AuthenticationService is resolved: making the service must not begin a sign-in by
    // itself.
    EXPECT_EQ(container->Resolve<Network::Login::DataLoginServices>()->Status.Value(),
              Network::Login::AuthenticationStatus::NonAuthen);
    EXPECT_TRUE(container->Resolve<Network::Login::GoogleAuthenticationService>());
    EXPECT_TRUE(container->Resolve<BlueprintFlow::BlueprintReader::BlueprintReaderManager>());
    EXPECT_TRUE(container->Resolve<Engine::SignalBus>()
                    ->IsDeclared<BlueprintFlow::Signals::LoadBlueprintDataSuccessedSignal>());
}

// Uses no fixture, because the fixture binds a store and would hide the fallback.
TEST(KelvaneInstallerStoreTest, WithoutABoundStoreThePreferencesLiveInTheDataFolder)
{
    const auto folder = std::filesystem::temp_directory_path() / "lanternfall-fwcore-root-store";
    // A run that stopped half way may leave a preferences file behind, and the exists check below
    // would then pass without the store having made one.
    std::filesystem::remove_all(folder);
    Engine::Paths::SetDataFolder(folder.string());
    {
        // The container stays local to this block, so it is disposed and gone before the data
        // folder is switched back and deleted.
        auto container = Engine::DiContainer::Create();
        container->Install<KelvaneInstaller>();
        container->Start();
        EXPECT_NE(dynamic_cast<Engine::SqlitePreferenceStore*>(container->Resolve<Engine::PreferenceStore>().get()),
                  nullptr);
        EXPECT_TRUE(std::filesystem::exists(Engine::Paths::PreferencesFilePath()));
        container->Dispose();
    }
    Engine::SceneManager::Reset();
    Engine::Application::ResetForTests();
    Engine::Paths::SetDataFolder("");
    std::filesystem::remove_all(folder);
}

TEST(GameInfoComponentTest, WritesTheBuildLineAndSwitchesItsObjectOff)
{
    Engine::SceneManager::Reset();
    Engine::GameObject& label = Engine::GameObject::Create("Version");
    auto& text = label.AddComponent<Engine::Text>();
    // The component gets no reference to the text; sharing the object is enough for it to fill the
    // label.
    label.AddComponent<GameInfoComponent>();
    Engine::FrameLoop::Main().Step(1.0 / 60.0);
    EXPECT_EQ(text.GetText(), VantorVersion::FullInfo);
    EXPECT_FALSE(label.ActiveSelf());
    Engine::SceneManager::Reset();
}
