// Swapping the equipped theme changes what a level looks like: one level drawn headless under two themes, its
// cells and background taken from each theme's own tile set. The frames are saved beside the test's build
// folder (theme-swap/theme_<id>.png) for people to look at.
#include "ThemeTestSupport.h"

#include "engine/platform/Paths.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Quaternion.h"
#include "game/model/blueprint/ClassicLevelDataBlueprint.h"
#include "game/model/blueprint/GameBlueprintRegistry.h"
#include "game/model/blueprint/MiscParamBlueprint.h"
#include "game/model/gamedata/LevelData.h"
#include "game/model/theme/ElementTheme.h"
#include "game/model/utils/SpriteStretch.h"

#include <filesystem>
#include <vector>

using GamePlay::Theme::ElementTheme;

namespace {

// Where the edges of a cell sit, in the order of its flags: top, down, left, right.
struct EdgePlace {
    // Offsets are local to the cell object, half a unit from its centre, so four edges close a
    // square one unit wide.
    Engine::Vector3 position;
    // Degrees about z: 90 stands the same sprite upright for the left and right edges.
    float rotation;
};
// The index is shared with `cell.flags`, so the two must keep the same order: flags true, false,
// true, false show the top and left edges only.
constexpr EdgePlace Edges[4] = {{{0, 0.5f, 0}, 0}, {{0, -0.5f, 0}, 0}, {{-0.5f, 0, 0}, 90}, {{0.5f, 0, 0}, 90}};

class ThemeSwapRenderTest : public ThemeTests::ShippedAtlasTest {
protected:
    static void SetUpTestSuite() { BlueprintLocal::GameBlueprintRegistry::RegisterAll(); }

    void SetUp() override
    {
        ShippedAtlasTest::SetUp();
        device = Engine::RenderDevice::CreateHeadless(270, 480);
        // The renderer is built on the device by reference, so the device must exist first and
        // TearDown lets the renderer go before it.
        renderer = std::make_unique<Engine::SceneRenderer>(*device, false);
        classic.DeserializeFromCsv(*Engine::Paths::ReadResourceText("BlueprintData/ClassicLevelData"));
        misc.DeserializeFromCsv(*Engine::Paths::ReadResourceText("BlueprintData/MiscParam"));
        // BuildLevel takes "BG" from ThemeMapAtlas before ApplyTheme has run, so the atlases have
        // to be loaded by now.
        atlases->Initialize();
    }
    void TearDown() override
    {
        // Users go before what they use: the scene's objects, the renderer, the device, and last
        // the atlases and cache in the base class.
        Engine::SceneManager::Reset();
        renderer.reset();
        device.reset();
        ShippedAtlasTest::TearDown();
    }

    // The camera as the level fits it, the background, and the walls of every cell as its flags show them.
    void BuildLevel(const GameData::LevelData& level)
    {
        Engine::GameObject& camera = Engine::GameObject::Create("Main Camera");
        camera.SetTag(Engine::Camera::MainCameraTag);
        camera.transform().SetPosition({0, 0, -10});
        camera.AddComponent<Engine::Camera>().SetOrthographicSize(4);

        Engine::GameObject& background = Engine::GameObject::Create("Background");
        auto& backgroundRenderer = background.AddComponent<Engine::SpriteRenderer>();
        // The low order draws the background behind the cell edges.
        backgroundRenderer.SetSortingOrder(-100);
        background.AddComponent<Utils::SpriteStretch>();
        backgroundRenderer.SetSprite(atlases->GetSprite(atlases->ThemeMapAtlas, "BG"));
        // Stretch is called by hand once the sprite is in place; ApplyTheme later changes the
        // sprite without calling it again.
        background.GetComponent<Utils::SpriteStretch>()->Stretch();
        backgroundObject = background;

        for (const GameData::CellData& cell : level.CellData) {
            Engine::GameObject& cellObject = Engine::GameObject::Create("Cell");
            cellObject.transform().SetPosition({cell.xPos, cell.yPos, 0});
            // The double bound keeps the index inside both arrays: a cell with two flags gets just
            // a top and a down edge, and flags past the fourth are ignored.
            for (size_t i = 0; i < 4 && i < cell.flags.size(); ++i) {
                Engine::GameObject& edge = Engine::GameObject::Create("Edge", &cellObject.transform());
                // The position is relative to the cell: for a cell at (2, 1) the left edge lands
                // at (1.5, 1).
                edge.transform().SetLocalPosition(Edges[i].position);
                edge.transform().SetLocalRotation(Engine::Quaternion::Euler(0, 0, Edges[i].rotation));
                auto& theme = edge.AddComponent<ElementTheme>();
                theme.SetSpriteRenderer(&edge.AddComponent<Engine::SpriteRenderer>());
                // A hidden edge is still created and recorded, so ApplyTheme themes it and
                // ExpectDrawnFrom checks it like the visible ones.
                edge.SetActive(cell.flags[i]);
                // These pointers do not own anything; they hold until the scene reset in TearDown
                // destroys the edge objects.
                edges.push_back(&theme);
            }
        }
    }

    // What the level builder does for each build: the equipped tile set, then its sprites on the objects.
    void ApplyTheme()
    {
        // This must come first: it puts the tile set of `player->CurrentThemeID` in place, and
        // sprites fetched before it would still belong to the earlier theme.
        atlases->UpdateThemeMap();
        for (ElementTheme* edge : edges) {
            edge->SetTheme(atlases->GetSprite(atlases->ThemeMapAtlas, misc.CellID));
        }
        backgroundObject->GetComponent<Engine::SpriteRenderer>()->SetSprite(
            atlases->GetSprite(atlases->ThemeMapAtlas, "BG"));
    }

    // Draws one frame, saves it and returns the pixels of that same frame. The id only names the
    // file; equipping a theme is up to the caller, before ApplyTheme.
    Engine::Image Shoot(int themeId)
    {
        renderer->RenderFrame();
        const std::filesystem::path folder = THEME_SHOTS_DIR;
        std::filesystem::create_directories(folder);
        device->SaveFramePng((folder / ("theme_" + std::to_string(themeId) + ".png")).string());
        return device->ReadFrame();
    }

    // Every themed renderer shows a sprite of `atlas`.
    void ExpectDrawnFrom(const Engine::SpriteAtlas& atlas)
    {
        // Textures are compared because names cannot tell the themes apart: both tile sets have a
        // "BG" and a cell sprite under the same names.
        const Engine::Sprite* bg = backgroundObject->GetComponent<Engine::SpriteRenderer>()->GetSprite().get();
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_NE(bg, nullptr);
        EXPECT_EQ(bg->GetTexture(), atlas.GetTexture());
        for (ElementTheme* edge : edges) {
            ASSERT_NE(edge->SpriteRenderer()->GetSprite(), nullptr);
            EXPECT_EQ(edge->SpriteRenderer()->GetSprite()->GetTexture(), atlas.GetTexture());
            EXPECT_EQ(edge->SpriteRenderer()->GetSprite()->Name(), misc.CellID);
        }
    }

    std::unique_ptr<Engine::RenderDevice> device;
    std::unique_ptr<Engine::SceneRenderer> renderer;
    BlueprintLocal::ClassicLevelDataBlueprint classic;
    BlueprintLocal::MiscParamBlueprint misc;
    Engine::Handle<Engine::GameObject> backgroundObject;
    std::vector<ElementTheme*> edges;
};

// The scene is built once and themed twice in place, so the camera, the cells and their flags are
// the same in both frames and a difference comes from the sprites.
TEST_F(ThemeSwapRenderTest, OneLevelUnderTwoThemesIsDrawnFromEachThemesOwnTileSet)
{
    const GameData::LevelData level(classic.GetDataById(2));
    BuildLevel(level);

    ApplyTheme();
    // Holding the first atlas lets the test show, after the swap, that the manager now points to
    // another one.
    const std::shared_ptr<Engine::SpriteAtlas> meadow = atlases->ThemeMapAtlas;
    ExpectDrawnFrom(*meadow);
    const Engine::Image first = Shoot(1);

    // The new id has no effect by itself; the UpdateThemeMap call inside ApplyTheme picks it up.
    player->CurrentThemeID = 3;
    ApplyTheme();
    ASSERT_NE(atlases->ThemeMapAtlas, meadow);
    ExpectDrawnFrom(*atlases->ThemeMapAtlas);
    const Engine::Image second = Shoot(3);

    // The loop reads both images at the same coordinates, so unequal sizes have to stop the test
    // here.
    ASSERT_EQ(first.width, second.width);
    ASSERT_EQ(first.height, second.height);
    size_t differing = 0;
    for (int y = 0; y < first.height; ++y) {
        for (int x = 0; x < first.width; ++x) {
            const Engine::Color a = first.GetPixel(x, y);
            const Engine::Color b = second.GetPixel(x, y);
            // The differences of the three colour channels are added, and alpha is left out: 0.04
            // in each gives 0.12 and counts, 0.03 in each gives 0.09 and does not.
            differing += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 0.1f ? 1 : 0;
        }
    }
    // At 270 by 480 more than 97200 of the 129600 pixels must differ. Multiplying by 3 before
    // dividing by 4 keeps the integer division from cutting the share down.
    EXPECT_GT(differing, size_t(first.width) * first.height * 3 / 4)
        << "the background covers the view, so nearly every pixel changes with the theme";
}

} // namespace
