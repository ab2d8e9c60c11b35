/*
 * Checks that the director names the new scene at once and lets the scene itself arrive in later
 * frames. The fixture lays out an asset folder with the scenes, and each test makes its own
 * director over a bus and a cache. The current scene name is static, so it carries over from one
 * director to the next.
 */
#include "game/model/managers/CasualSceneDirector.h"

#include "engine/scene/SceneManager.h"
#include "framework/core/assets/GameAssets.h"
#include "framework/screenflow/director/StartLoadingNewSceneSignal.h"
#include "tests/support/FrameworkCoreAssetsSupport.h"

#include <functional>

using Kelvane::Scripts::ScreenFlow::Managers::SceneDirector;
using Managers::CasualSceneDirector;

namespace {

class CasualSceneDirectorTest : public FrameworkCoreTests::AssetFolderTest {
protected:
    void SetUp() override
    {
        AssetFolderTest::SetUp();
        // Added beside the standard assets. The root object is named after the scene, because the
        // load test looks for the scene name plus "Root".
        Write("scenes/LevelScene.json", R"({"objects": [{"name": "LevelSceneRoot"}]})");
        OpenStandard(R"("LevelScene": {"type": "scene", "path": "scenes/LevelScene.json"})");
        bus->DeclareSignal<Kelvane::Scripts::ScreenFlow::Signals::StartLoadingNewSceneSignal>();
    }
    void TearDown() override
    {
        director.reset();
        cache.reset();
        AssetFolderTest::TearDown();
    }

    std::shared_ptr<Engine::SignalBus> bus = std::make_shared<Engine::SignalBus>();
    std::shared_ptr<Kelvane::Scripts::Assets::GameAssets> cache =
        std::make_shared<Kelvane::Scripts::Assets::GameAssets>();
    std::shared_ptr<CasualSceneDirector> director;
};

TEST_F(CasualSceneDirectorTest, MakingItStartsTheRunInTheLoadingScene)
{
    // A different name is put in first; otherwise a leftover "LoadingScene" would let the test
    // pass without the constructor doing anything.
    SceneDirector::CurrentSceneName = "GameScene";
    director = std::make_shared<CasualSceneDirector>(bus, cache);
    EXPECT_EQ(SceneDirector::CurrentSceneName, "LoadingScene");
}

TEST_F(CasualSceneDirectorTest, EachLoadSwitchesToItsSceneWithoutWaiting)
{
    director = std::make_shared<CasualSceneDirector>(bus, cache);
    // LoadLoadingScene comes last because a new director already carries that name. In first
    // place, its name check could not fail.
    const std::pair<void (CasualSceneDirector::*)(), const char*> loads[] = {
        {&CasualSceneDirector::LoadHomeScene, "HomeScene"},
        {&CasualSceneDirector::LoadGameScene, "GameScene"},
        {&CasualSceneDirector::LoadLevelScene, "LevelScene"},
        {&CasualSceneDirector::LoadLoadingScene, "LoadingScene"},
    };
    for (const auto& [load, scene] : loads) {
        SCOPED_TRACE(scene);
        ((*director).*load)();
        EXPECT_EQ(SceneDirector::CurrentSceneName, scene) << "named at once";
        EXPECT_EQ(Engine::SceneManager::GetSceneByName(scene), nullptr) << "loaded later";
        // An ASSERT, since looking for the root object makes no sense until the scene is there.
        ASSERT_TRUE(RunUntil([&] { return Engine::SceneManager::GetSceneByName(scene) != nullptr; }));
        EXPECT_NE(Engine::GameObject::Find(std::string(scene) + "Root"), nullptr);
    }
}

} // namespace
