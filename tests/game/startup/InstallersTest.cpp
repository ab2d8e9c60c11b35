// The game's containers as the executable builds them: the project container's replacements of framework services,
// and the level scene, which nothing loads, installing and opening its level select when asked.
#include "framework/blueprint/flow/BlueprintReaderManager.h"
#include "framework/screenflow/director/SceneDirector.h"
#include "game/model/managers/CasualSceneDirector.h"
#include "game/model/tableloader/CasualDebugBlueprintReaderManager.h"
#include "game/startup/LoadingSceneManager.h"
#include "game/ui/level/LevelScreenPresenter.h"
#include "tests/game/startup/StartupTestSupport.h"

#include <gtest/gtest.h>

using namespace StartupTesting;

// Each test builds its own world and works through the project container. The first only launches,
// as the bindings can be resolved by then; the second starts the game and then asks the director
// for the level scene.
TEST(InstallersTest, TheProjectContainerHasTheGamesSceneDirectorAndTableLoaderInPlaceOfTheFrameworks)
{
    GameWorld world;
    world.Launch();
    auto& project = *world.run->Project();
    // Comparing the pointers shows that the framework's type and the game's type lead to one
    // shared director, not two.
    EXPECT_EQ(project.Resolve<Kelvane::Scripts::ScreenFlow::Managers::SceneDirector>().get(),
              project.Resolve<Managers::CasualSceneDirector>().get());
    // The framework's table reader is unbound under its own type, so the game's reader must be
    // asked for by its own.
    EXPECT_FALSE(project.HasBinding<Kelvane::Scripts::BlueprintFlow::BlueprintReader::BlueprintReaderManager>());
    EXPECT_TRUE(project.TryResolve<Managers::CasualDebugBlueprintReaderManager>());
    EXPECT_TRUE(project.TryResolve<Managers::LoadingSceneManager>());
    EXPECT_EQ(Engine::Application::TargetFrameRate(), 60);
}

TEST(InstallersTest, TheLevelSceneOpensItsLevelSelectWhenLoaded)
{
    GameWorld world;
    world.Start();
    world.run->Project()->Resolve<Managers::CasualSceneDirector>()->LoadLevelScene();
    // The scene loads over later frames, and its screen is awaited only once the scene is there.
    ASSERT_TRUE(GameWorld::FramesUntil([] { return SceneLoaded(Managers::SceneName::LevelScene); }, 10));
    EXPECT_TRUE(WaitForTop<UI::Screen::LevelScreenPresenter>(world));
}
