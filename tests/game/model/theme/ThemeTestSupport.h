/*
 * Lets theme tests run the atlas loading on files from disk. The AtlasManager shares the fixture's
 * player record and cache, so a test changes `player->CurrentThemeID` and sees the effect through
 * `atlases`. A derived fixture calls this SetUp first and this TearDown last.
 */
#pragma once

// The shipped assets behind the asset cache, and the atlas holder over them with a fresh player record.

#include "engine/assets/AssetSystem.h"
#include "engine/async/FrameLoop.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/SceneManager.h"
#include "framework/core/assets/GameAssets.h"
#include "game/model/localdata/UserLocalData.h"
#include "game/model/theme/AtlasManager.h"
#include "tests/support/AsyncTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace ThemeTests {

inline std::string ShippedAssets()
{
    // The environment variable wins over the path compiled in.
    const char* env = std::getenv("LANTERNFALL_ASSETS");
    return env != nullptr ? env : LANTERNFALL_SOURCE_ASSETS;
}

class ShippedAtlasTest : public AsyncTesting::AsyncTest {
protected:
    void SetUp() override
    {
        AsyncTest::SetUp();
        Engine::SceneManager::Reset();
        Engine::RegisterRenderComponents();
        system = std::make_unique<Engine::AssetSystem>(ShippedAssets());
    }
    void TearDown() override
    {
        Engine::SceneManager::Reset();
        // One frame runs after the scene reset while the atlases, cache and asset system still
        // exist.
        Engine::FrameLoop::Main().RunFrames(1);
        atlases.reset();
        cache.reset();
        system.reset();
        AsyncTest::TearDown();
    }

    std::unique_ptr<Engine::AssetSystem> system;
    std::shared_ptr<Kelvane::Scripts::Assets::GameAssets> cache =
        std::make_shared<Kelvane::Scripts::Assets::GameAssets>();
    std::shared_ptr<GameData::UserLocalData> player = std::make_shared<GameData::UserLocalData>();
    // Members are initialised in the order they are declared, so `player` and `cache` must stay
    // above this one.
    std::shared_ptr<GamePlay::Theme::AtlasManager> atlases =
        std::make_shared<GamePlay::Theme::AtlasManager>(player, cache);
};

} // namespace ThemeTests
