/*
 * Tests how switching scenes and releasing assets go together. The asset cache files what it loads
 * under a scene name, by default the current one, and the director releases those groups as scenes
 * are left or unloaded. The current name is static and changes as soon as a switch is asked for,
 * while the loading itself goes on until the test pumps it to the end. The tests therefore check
 * twice: right after the call, and again once the task is done.
 */
#include "framework/screenflow/director/SceneDirector.h"

#include "engine/assets/TextAsset.h"
#include "engine/core/Log.h"
#include "engine/di/SignalBus.h"
#include "engine/platform/Application.h"
#include "framework/core/assets/GameAssets.h"
#include "framework/screenflow/director/ARSceneDirector.h"
#include "framework/screenflow/director/SceneName.h"
#include "framework/screenflow/director/StartLoadingNewSceneSignal.h"
#include "tests/support/FrameworkCoreAssetsSupport.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

using namespace Kelvane::Scripts::ScreenFlow::Managers;
using Kelvane::Scripts::Assets::GameAssets;
using Kelvane::Scripts::ScreenFlow::Signals::StartLoadingNewSceneSignal;
namespace fs = std::filesystem;

namespace {

class SceneDirectorTest : public FrameworkCoreTests::AssetFolderTest {
protected:
    void SetUp() override
    {
        AssetFolderTest::SetUp();
        // Adds one catalog key that the last test needs, pointing at the GameScene file so that no
        // further scene has to be written.
        OpenStandard(R"("RadezurER": {"type": "scene", "path": "scenes/GameScene.json"})");
        bus = std::make_shared<Engine::SignalBus>();
        bus->DeclareSignal<StartLoadingNewSceneSignal>();
        cache = std::make_shared<GameAssets>();
        director = std::make_shared<SceneDirector>(bus, cache);
        // The switch is announced before the name changes.
        subscription = bus->SubscribeScoped<StartLoadingNewSceneSignal>(
            [this] { announcedWhileIn.push_back(SceneDirector::CurrentSceneName); });
    }
    void TearDown() override
    {
        // The subscription goes first because its callback writes into this fixture. The director
        // goes before the cache it works on, and the base class comes last, after everything that
        // uses its assets.
        subscription.Reset();
        director.reset();
        cache.reset();
        AssetFolderTest::TearDown();
    }

    // True means only that the task ended, whether well or badly, so callers check success or
    // failure themselves.
    bool Finish(Engine::Task<void>& task)
    {
        return RunUntil([&] { return task.IsCompleted(); });
    }

    std::shared_ptr<Engine::SignalBus> bus;
    std::shared_ptr<GameAssets> cache;
    std::shared_ptr<SceneDirector> director;
    Engine::ScopedSignalSubscription subscription;
    // One entry for each announced switch, holding the name that was current at that moment, so
    // the scene being left.
    std::vector<std::string> announcedWhileIn;
};

} // namespace

TEST_F(SceneDirectorTest, TheFirstSwitchReleasesWhatWasFiledUnderTheLoadingScene)
{
    ASSERT_EQ(SceneDirector::CurrentSceneName, "LoadingScene");
    // No scene is named, so alpha is filed under the current one, LoadingScene.
    auto text = cache->LoadAssetAsync<Engine::TextAsset>("alpha");
    ASSERT_TRUE(RunUntilDone(text));
    ASSERT_EQ(cache->FiledUnder("LoadingScene"), (std::vector<std::string>{"alpha"}));

    // Nothing is pumped before the next three checks, so they show what the call does by itself:
    // it announces the switch, changes the name and releases nothing yet.
    auto task = director->LoadSingleSceneAsync("HomeScene");
    EXPECT_EQ(announcedWhileIn, (std::vector<std::string>{"LoadingScene"}));
    EXPECT_EQ(SceneDirector::CurrentSceneName, "HomeScene") << "the switch belongs to the new scene at once";
    EXPECT_TRUE(cache->LoadedHandle("alpha").IsValid()) << "nothing is released before the new scene is in";

    ASSERT_TRUE(Finish(task));
    ASSERT_TRUE(task.IsSucceeded());
    EXPECT_EQ(Engine::SceneManager::GetActiveScene().Name(), "HomeScene");
    EXPECT_FALSE(cache->LoadedHandle("alpha").IsValid());
    EXPECT_TRUE(cache->FiledUnder("LoadingScene").empty());
    // The scene is an asset too. Its key is filed under its own name because the name had already
    // changed when the load was filed, and that is how the next switch finds it to release.
    EXPECT_EQ(cache->FiledUnder("HomeScene"), (std::vector<std::string>{"HomeScene"}));
}

TEST_F(SceneDirectorTest, TheNextSwitchUnloadsTheSceneKeyItLeaves)
{
    auto home = director->LoadSingleSceneAsync("HomeScene");
    ASSERT_TRUE(Finish(home));
    // Loaded after the switch, so beta belongs to HomeScene and has to go with it.
    auto text = cache->LoadAssetAsync<Engine::TextAsset>("beta");
    ASSERT_TRUE(RunUntilDone(text));

    auto game = director->LoadSingleSceneAsync("GameScene");
    ASSERT_TRUE(Finish(game));
    ASSERT_TRUE(game.IsSucceeded());
    EXPECT_EQ(announcedWhileIn, (std::vector<std::string>{"LoadingScene", "HomeScene"}));
    EXPECT_EQ(Engine::SceneManager::GetActiveScene().Name(), "GameScene");
    // The old scene is gone from the scene manager as well as its handle from the cache; the
    // checks below cover the cache.
    EXPECT_EQ(Engine::SceneManager::GetSceneByName("HomeScene"), nullptr);
    EXPECT_FALSE(cache->LoadedHandle("HomeScene").IsValid());
    EXPECT_FALSE(cache->LoadedHandle("beta").IsValid());
    EXPECT_TRUE(cache->LoadedHandle("GameScene").IsValid());
}

TEST_F(SceneDirectorTest, AFailedSwitchKeepsTheNewNameAndTheOldScenesAssetsAndStopsTheGame)
{
    // Gives the old scene something to lose, so that a release in spite of the failure would show.
    auto text = cache->LoadAssetAsync<Engine::TextAsset>("alpha");
    ASSERT_TRUE(RunUntilDone(text));
    Engine::LogCapture log;
    auto task = director->LoadSingleSceneAsync("NoSuchScene");
    ASSERT_TRUE(Finish(task));
    EXPECT_TRUE(task.IsFaulted());
    // The name is not rolled back after a failure, so it can name a scene that never loaded, while
    // the assets of the old one stay filed under the old name.
    EXPECT_EQ(SceneDirector::CurrentSceneName, "NoSuchScene");
    EXPECT_TRUE(cache->LoadedHandle("alpha").IsValid());
    EXPECT_EQ(cache->FiledUnder("LoadingScene"), (std::vector<std::string>{"alpha"}));
    // Nothing is left to show: the game says why once and ends with a failure.
    EXPECT_EQ(log.Count("[SceneDirector] The scene 'NoSuchScene' did not load"), 1U);
    EXPECT_TRUE(Engine::Application::IsQuitRequested());
    EXPECT_EQ(Engine::Application::ExitCode(), 1);
    // The quit request and the exit code belong to the whole process, so without this reset later
    // tests would find them set.
    Engine::Application::ResetForTests();
}

TEST_F(SceneDirectorTest, SeveralScenesLoadTogetherAndOneBecomesActive)
{
    auto text = cache->LoadAssetAsync<Engine::TextAsset>("alpha");
    ASSERT_TRUE(RunUntilDone(text));
    // The first argument names the scene to make active. It stands second in the list here, so
    // taking simply the first one loaded would not pass. Unlike the single switch, this call
    // releases the old scene's assets before it returns.
    auto task = director->LoadMultipleSceneAsync("GameScene", {"HomeScene", "GameScene"});
    EXPECT_FALSE(cache->LoadedHandle("alpha").IsValid()) << "the old scene's assets go while the loads run";
    ASSERT_TRUE(Finish(task));
    ASSERT_TRUE(task.IsSucceeded());
    EXPECT_NE(Engine::SceneManager::GetSceneByName("HomeScene"), nullptr);
    EXPECT_EQ(Engine::SceneManager::GetActiveScene().Name(), "GameScene");
    EXPECT_EQ(SceneDirector::CurrentSceneName, "GameScene");

    auto unload = director->UnloadSceneAsync("HomeScene");
    ASSERT_TRUE(Finish(unload));
    EXPECT_EQ(Engine::SceneManager::GetSceneByName("HomeScene"), nullptr);
}

// Two switches asked for back to back, the first one's scene file slow to read (a pipe that gives the file only
// when the test writes it): the second switch's scene is read first, yet the last request decides what stays.
TEST_F(SceneDirectorTest, BackToBackSwitchesEndInTheLastSceneAsked)
{
    const fs::path slow = folder / "scenes/HomeScene.json";
    // mkfifo fails if the path already exists, so the ordinary file has to go first.
    fs::remove(slow);
    ASSERT_EQ(::mkfifo(slow.c_str(), 0600), 0);
    bool written = false;
    auto writeSlowScene = [&] {
        // Writes once at most. The guard below calls this again at the end of the test, and
        // opening the pipe a second time with no reader would block for good.
        if (written) {
            return;
        }
        written = true;
        // Opening for writing waits for the worker thread that reads it.
        std::ofstream(slow, std::ios::binary) << R"({"objects": [{"name": "HomeSceneRoot"}]})";
    };
    // If an ASSERT leaves the test early, the destructor still feeds the pipe; otherwise the
    // worker thread would stay blocked reading it. It is declared after the path and the flag it
    // uses, so it runs while both still exist.
    struct Guard {
        std::function<void()> release;
        ~Guard() { release(); }
    } guard{writeSlowScene};

    auto text = cache->LoadAssetAsync<Engine::TextAsset>("alpha");
    ASSERT_TRUE(RunUntilDone(text));
    // Both switches are asked for without pumping in between, so the second starts while the first
    // is still waiting on its file.
    auto home = director->LoadSingleSceneAsync("HomeScene");
    auto game = director->LoadSingleSceneAsync("GameScene");
    EXPECT_EQ(SceneDirector::CurrentSceneName, "GameScene");
    // GameScene's file is in long before this; its switch must still wait for the one asked for before it.
    EXPECT_FALSE(RunUntil([&] { return game.IsCompleted(); }, 100));
    writeSlowScene();
    ASSERT_TRUE(Finish(home));
    ASSERT_TRUE(Finish(game));
    // Being superseded is no failure: the first task also ends in success, although its scene does
    // not stay.
    ASSERT_TRUE(home.IsSucceeded());
    ASSERT_TRUE(game.IsSucceeded());

    EXPECT_EQ(Engine::SceneManager::GetActiveScene().Name(), "GameScene");
    // Exactly one scene is left, so HomeScene was not merely made inactive behind GameScene.
    EXPECT_EQ(Engine::SceneManager::SceneCount(), 1);
    EXPECT_EQ(SceneDirector::CurrentSceneName, "GameScene");
    EXPECT_FALSE(cache->LoadedHandle("alpha").IsValid()) << "the loading scene's assets are released";
    EXPECT_FALSE(cache->LoadedHandle("HomeScene").IsValid()) << "the superseded scene is released, not kept";
    EXPECT_EQ(cache->FiledUnder("GameScene"), (std::vector<std::string>{"GameScene"}));

    // The superseded scene loads again when asked for.
    fs::remove(slow);
    // The pipe is gone by now, so this creates an ordinary file that can be read at once.
    Write("scenes/HomeScene.json", R"({"objects": [{"name": "HomeSceneRoot"}]})");
    auto back = director->LoadSingleSceneAsync("HomeScene");
    ASSERT_TRUE(Finish(back));
    EXPECT_EQ(Engine::SceneManager::GetActiveScene().Name(), "HomeScene");
}

TEST_F(SceneDirectorTest, UnloadingASceneReleasesWhatWasFiledUnderIt)
{
    auto task = director->LoadMultipleSceneAsync("GameScene", {"GameScene", "HomeScene"});
    ASSERT_TRUE(Finish(task));
    // The scene is named here because GameScene is the current one; without the name, beta would
    // be filed there and survive the unloading.
    auto text = cache->LoadAssetAsync<Engine::TextAsset>("beta", true, "HomeScene");
    ASSERT_TRUE(RunUntilDone(text));
    // Only beta is listed: the scenes loaded together do not have their own keys filed under
    // HomeScene.
    ASSERT_EQ(cache->FiledUnder("HomeScene"), (std::vector<std::string>{"beta"}));

    auto unload = director->UnloadSceneAsync("HomeScene");
    ASSERT_TRUE(Finish(unload));
    EXPECT_EQ(Engine::SceneManager::GetSceneByName("HomeScene"), nullptr);
    EXPECT_NE(Engine::SceneManager::GetSceneByName("GameScene"), nullptr);
    EXPECT_FALSE(cache->LoadedHandle("beta").IsValid());
    EXPECT_TRUE(cache->FiledUnder("HomeScene").empty());
}

TEST_F(SceneDirectorTest, TheOtherProductsDirectorLoadsItsScenesByName)
{
    // These texts are the keys the scenes are loaded by, so a changed constant would ask for
    // another scene.
    EXPECT_STREQ(SceneName::Loading, "LoadingScene");
    EXPECT_STREQ(SceneName::Main, "MainScene");
    EXPECT_STREQ(SceneName::Login, "LoginScene");
    ARSceneDirector ar(bus, cache);
    // The call is not waited on through a task, so the test polls for the active scene instead.
    // The name has changed already when the call returns, as with the other switches.
    ar.LoadARScene();
    EXPECT_EQ(SceneDirector::CurrentSceneName, "RadezurER");
    ASSERT_TRUE(RunUntil([] { return Engine::SceneManager::GetActiveScene().Name() == "RadezurER"; }));
}
