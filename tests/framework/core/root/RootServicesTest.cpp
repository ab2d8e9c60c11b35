/*
 * Covers root classes that need no container: server addresses read from JSON and overridden by
 * the environment, the version strings, the empty player profile, and orientation polling. The
 * server tests work in a temporary assets folder, since the loaders find their files through the
 * static Paths. The orientation test steps the shared frame loop by hand and turns the simulated
 * device between steps.
 */
#include "framework/core/root/DetectRotateOrientation.h"
#include "framework/core/root/GameConfig.h"
#include "framework/core/root/PlayerState.h"
#include "framework/core/root/ServerConfig.h"
#include "framework/core/root/VantorVersion.h"

#include "engine/async/FrameLoop.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/Device.h"
#include "engine/platform/Paths.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace Kelvane::Scripts;
using Kelvane::Editor::ServerConfig::ConfigAssetUtils;
using Kelvane::Editor::ServerConfig::GameConfig;
using Kelvane::Editor::ServerConfig::ServerConfig;

namespace {

// An assets folder of the test's own, with a settings file.
class ServerConfigTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Tests in one run share this name, as the seed belongs to the run, so TearDown has to
        // delete the folder to keep them apart.
        folder = std::filesystem::temp_directory_path() /
                 ("fwcore-settings-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
        std::filesystem::create_directories(folder / "settings");
        std::filesystem::create_directories(folder / "Resources" / "Config");
        Engine::Paths::SetAssetsFolder(folder.string());
        for (const char* name : {"LANTERNFALL_AUTH_SERVER", "LANTERNFALL_GAME_SERVER", "LANTERNFALL_MATCHMAKER_SERVER",
                                 "LANTERNFALL_BATTLE_SERVER"}) {
            // An address already set in the shell would win over the file and change the expected
            // values.
            unsetenv(name);
        }
    }
    void TearDown() override
    {
        unsetenv("LANTERNFALL_GAME_SERVER");
        Engine::Paths::SetAssetsFolder("");
        std::filesystem::remove_all(folder);
    }
    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // loader reads it. An existing file is replaced.
    void Write(const std::filesystem::path& path, const std::string& text) { std::ofstream(path) << text; }

    std::filesystem::path folder;
};

} // namespace

TEST_F(ServerConfigTest, AddressesComeFromTheSettingsFileAndTheEnvironmentWins)
{
    Write(folder / "settings" / "ServerConfig.json",
          R"({"AuthServer": "https://auth.example", "GameServer": "https://game.example"})");
    // GameServer now has two sources, which shows the winner; AuthServer comes from the file
    // alone, and the other two from neither.
    setenv("LANTERNFALL_GAME_SERVER", "https://override.example", 1);

    auto config = GameConfig::LoadSettings();
    ASSERT_TRUE(config->ServerConfig);
    EXPECT_EQ(config->ServerConfig->AuthServer, "https://auth.example");
    EXPECT_EQ(config->ServerConfig->GameServer, "https://override.example");
    EXPECT_EQ(config->ServerConfig->MatchMakerServer, "");
    EXPECT_EQ(config->ServerConfig->BattleServer, "");
}

TEST_F(ServerConfigTest, AMissingFileLeavesTheAddressesEmptyAndABadOneNamesFileAndMember)
{
    Engine::LogCapture log;
    // No file is written yet: loading still returns an object and logs the missing path instead of
    // throwing.
    auto config = ServerConfig::LoadSettings();
    EXPECT_EQ(config->AuthServer, "");
    EXPECT_TRUE(log.Contains("settings/ServerConfig.json"));

    // A number where a string belongs throws, unlike a missing member or a missing file.
    Write(folder / "settings" / "ServerConfig.json", R"({"BattleServer": 7})");
    try {
        ServerConfig::LoadSettings();
        FAIL() << "expected FormatException";
    } catch (const Engine::FormatException& e) {
        EXPECT_NE(std::string(e.what()).find("ServerConfig.json: BattleServer"), std::string::npos) << e.what();
    }
}

TEST_F(ServerConfigTest, AResourceInstanceIsReadFromTheBuiltInResources)
{
    Write(folder / "Resources" / "Config" / "Servers.json", R"({"GameServer": "https://res.example"})");
    // The name is relative to Resources and has no extension: "Config/Servers" finds
    // Resources/Config/Servers.json. A name with no file gives an empty pointer, so callers have
    // to check.
    auto config = ConfigAssetUtils::ResourceInstance(nullptr, "Config/Servers");
    ASSERT_TRUE(config);
    EXPECT_EQ(config->GameServer, "https://res.example");
    EXPECT_FALSE(ConfigAssetUtils::ResourceInstance(nullptr, "Config/Missing"));
}

TEST(VantorVersionTest, VersionIsThePlatformsAndFullInfoIsFixed)
{
    EXPECT_EQ(VantorVersion::Version(), std::string(Engine::Application::Version()));
    EXPECT_STREQ(VantorVersion::FullInfo, "v0.6.1 - Build: 1 - 07/15/2021 22:13:27");
}

TEST(PlayerStateTest, TheProfileIsMadeWithTheStateAndStartsEmpty)
{
    PlayerState state;
    PlayerData& data = state.PlayerData();
    // Equal addresses show that the accessor hands out the same profile each time.
    EXPECT_EQ(&data, &state.PlayerData());
    EXPECT_TRUE(data.Email.empty() && data.Name.empty() && data.Avatar.empty());
    EXPECT_FALSE(data.AvatarTexture);
}

namespace {
class DetectRotateOrientationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Engine::SceneManager::Reset();
        Engine::Device::ResetForTests();
    }
    void TearDown() override
    {
        Engine::SceneManager::Reset();
        Engine::Device::ResetForTests();
    }
    // Runs one frame per tenth of a second, so Advance(2) covers 0.2 seconds.
    static void Advance(int tenths) { Engine::FrameLoop::Main().RunFrames(tenths, 0.1); }
};
} // namespace

TEST_F(DetectRotateOrientationTest, PollsTheOrientationEveryTenthOfASecondWhileItLives)
{
    Engine::LogCapture log;
    Engine::GameObject& object = Engine::GameObject::Create("Orientation");
    auto& detector = object.AddComponent<DetectRotateOrientation>();
    // The line is there as soon as the component is added, before a frame has run.
    EXPECT_EQ(log.Count("Start Detect Orientation"), 1u);
    EXPECT_EQ(detector.State().Value(), Engine::DeviceOrientation::Portrait);

    std::vector<Engine::DeviceOrientation> seen;
    // Subscribing delivers the current value at once, which is why Portrait comes first in the
    // list below.
    auto subscription = detector.State().Subscribe([&](const Engine::DeviceOrientation& o) { seen.push_back(o); });
    Engine::Device::SetOrientation(Engine::DeviceOrientation::LandscapeLeft);
    // Two frames add only one entry, because an unchanged orientation is not reported again.
    Advance(2);
    EXPECT_EQ(seen, (std::vector<Engine::DeviceOrientation>{Engine::DeviceOrientation::Portrait,
                                                            Engine::DeviceOrientation::LandscapeLeft}));
    EXPECT_TRUE(log.Contains("Change Device Orientation = LandscapeLeft Screen Orientation = Portrait"));

    Engine::Destroy(object);
    // Gives the removal a frame to take effect before the device turns back.
    Engine::FrameLoop::Main().Step(0.1);
    Engine::Device::SetOrientation(Engine::DeviceOrientation::Portrait);
    Advance(3);
    EXPECT_EQ(log.Count("Change Device Orientation"), 1u) << "polling ends with the component";
}
