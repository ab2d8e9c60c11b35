#include "ThemeTestSupport.h"

#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteAtlas.h"

using GamePlay::Theme::AtlasManager;

namespace {

using AtlasManagerTest = ThemeTests::ShippedAtlasTest;

TEST_F(AtlasManagerTest, StartLoadsTheEquippedTileSetAndTheThreeStoreAndTargetAtlases)
{
    atlases->Initialize();
    ASSERT_NE(atlases->ThemeMapAtlas, nullptr);
    ASSERT_NE(atlases->DecorAtlas, nullptr);
    ASSERT_NE(atlases->ThemeUIAtlas, nullptr);
    ASSERT_NE(atlases->TargetAtlas, nullptr);
    EXPECT_EQ(atlases->ThemeMapAtlas, cache->LoadedHandle("tilemap_1").Convert<Engine::SpriteAtlas>().Result());
    EXPECT_TRUE(atlases->ThemeMapAtlas->HasSprite("BG"));
    EXPECT_TRUE(atlases->ThemeMapAtlas->HasSprite("cell"));
    EXPECT_TRUE(atlases->DecorAtlas->HasSprite("1"));
    EXPECT_TRUE(atlases->ThemeUIAtlas->HasSprite("4"));
    EXPECT_TRUE(atlases->TargetAtlas->HasSprite("House"));
    EXPECT_TRUE(cache->FiledUnder("LoadingScene").empty() && cache->FiledUnder("").empty())
        << "nothing is filed for release with a scene";
}

// Equipping theme 3 puts its tile set in place; the tile set of theme 1 stays in the cache and comes back as it
// was, without a second load.
TEST_F(AtlasManagerTest, EquippingAnotherThemeSwapsTheTileSetAndKeepsTheEarlierOneLoaded)
{
    atlases->UpdateThemeMap();
    const std::shared_ptr<Engine::SpriteAtlas> first = atlases->ThemeMapAtlas;
    player->CurrentThemeID = 3;
    atlases->UpdateThemeMap();
    ASSERT_NE(atlases->ThemeMapAtlas, nullptr);
    EXPECT_NE(atlases->ThemeMapAtlas, first);
    EXPECT_NE(atlases->ThemeMapAtlas->GetTexture(), first->GetTexture());
    EXPECT_TRUE(cache->LoadedHandle("tilemap_1").IsValid());
    EXPECT_TRUE(cache->LoadedHandle("tilemap_3").IsValid());

    player->CurrentThemeID = 1;
    atlases->UpdateThemeMap();
    EXPECT_EQ(atlases->ThemeMapAtlas, first);
}

// The level builder asks for the tile set at every cell: a theme without one is said once and the tile set held
// before stays in use.
TEST_F(AtlasManagerTest, AThemeWithoutATileSetLogsOneErrorNamingTheKeyAndKeepsThePreviousOne)
{
    atlases->UpdateThemeMap();
    const std::shared_ptr<Engine::SpriteAtlas> first = atlases->ThemeMapAtlas;
    Engine::LogCapture log;
    player->CurrentThemeID = 9;
    for (int cell = 0; cell < 5; ++cell) {
        atlases->UpdateThemeMap();
    }
    EXPECT_EQ(atlases->ThemeMapAtlas, first);
    ASSERT_EQ(log.Lines(Engine::LogType::Error).size(), 1u);
    EXPECT_TRUE(log.Contains("'tilemap_9'"));
}

TEST_F(AtlasManagerTest, AMissingSpriteGivesNothingAndIsLoggedOncePerAtlasAndName)
{
    atlases->Initialize();
    Engine::LogCapture log;
    EXPECT_NE(atlases->GetSprite(atlases->TargetAtlas, "House"), nullptr);
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_EQ(atlases->GetSprite(atlases->TargetAtlas, "Castle"), nullptr);
        EXPECT_EQ(atlases->GetSprite(nullptr, "Castle"), nullptr);
    }
    EXPECT_EQ(log.Lines(Engine::LogType::Error).size(), 2u) << "one for the atlas, one for no atlas";
    EXPECT_EQ(log.Count("'Castle'"), 2u);
}

} // namespace
