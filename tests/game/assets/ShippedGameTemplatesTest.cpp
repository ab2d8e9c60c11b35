// The game's templates in the shipped catalog (the entries labelled "game"): each loads with the game's component
// types registered, and the tutorial's hints play as a player sees them. Frames of the first level's hints and
// of the win effect are saved under the test's build folder (shots/) for people to look at.
#include "engine/anim/AnimComponents.h"
#include "engine/assets/AssetSystem.h"
#include "engine/async/FrameLoop.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsComponentTypes.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/SceneManager.h"
#include "engine/timeline/PlayableDirector.h"
#include "engine/timeline/TimelineComponents.h"
#include "engine/timeline/TimelineResolver.h"
#include "engine/ui/UIComponents.h"
#include "framework/screenflow/managers/ScreenFlowInstaller.h"
#include "framework/screenflow/view/ViewComponentTypes.h"
#include "game/gameplay/drawer/DrawerComponentTypes.h"
#include "game/gameplay/elements/ElementComponentTypes.h"
#include "game/gameplay/input/InputComponentTypes.h"
#include "game/gameplay/tutorial/CheckPointTutorial.h"
#include "game/gameplay/tutorial/TutorialComponentTypes.h"
#include "game/gameplay/update/UpdateComponentTypes.h"
#include "game/model/attribution/AttributionComponentTypes.h"
#include "game/model/managers/ManagersComponentTypes.h"
#include "game/model/theme/ThemeComponentTypes.h"
#include "game/model/utils/UtilsComponentTypes.h"
#include "game/publishing/PublishingComponentTypes.h"
#include "game/ui/home/HomeScreenView.h"
#include "game/ui/level/LevelComponentTypes.h"
#include "game/ui/loading/LoadingScreenView.h"
#include "game/ui/componenttypes/UiComponentTypes.h"
#include "game/ui/mission/MissionScreenView.h"
#include "game/ui/mode/ModePopupView.h"
#include "game/ui/store/StoreComponentTypes.h"
#include "tests/support/AsyncTestSupport.h"
#include "tests/support/CatalogSkeletons.h"
#include "tests/support/CatalogTimelines.h"

#include "game/gameplay/level/LevelComponentTypes.h"
#include "game/gameplay/player/PlayerComponentTypes.h"
#include "game/ui/checkconnect/CheckConnectPopupView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace {

// The environment variable wins over the path built into the test, even when it is set to an empty
// text. It is read again on each call.
std::string ShippedAssets()
{
    const char* env = std::getenv("LANTERNFALL_ASSETS");
    return env != nullptr ? env : LANTERNFALL_SOURCE_ASSETS;
}

// Every component type a game template may name, and the physics layers, as the game has them at start-up.
void RegisterGameTypes()
{
    // The fixture calls this before each test, so the registrations must bear being repeated
    // within one process.
    Engine::RegisterRenderComponents();
    Engine::RegisterAudioComponentTypes();
    Engine::RegisterPhysicsComponentTypes();
    Engine::RegisterUIComponents();
    Engine::RegisterTimelineComponents();
    Engine::RegisterAnimComponents();
    Utils::RegisterUtilsComponentTypes();
    GamePlay::Theme::RegisterThemeComponentTypes();
    Tutorial::RegisterTutorialComponentTypes();
    GamePlay::RegisterUpdateComponentTypes();
    GamePlay::Elements::RegisterElementComponentTypes();
    GamePlay::Drawer::RegisterDrawerComponentTypes();
    GamePlay::RegisterInputComponentTypes();
    Managers::RegisterManagersComponentTypes();
    Publishing::RegisterAttributionComponentTypes();
    Publishing::RegisterPublishingComponentTypes();
    Kelvane::Scripts::ScreenFlow::Managers::RegisterScreenFlowComponentTypes();
    UI::Screen::MissionScreenView::RegisterType();
    UI::Popup::ModePopupView::RegisterType();
    GamePlay::Elements::Player::RegisterPlayerComponentTypes();
    GamePlay::Level::RegisterLevelComponentTypes();
    UI::PopUp::CheckConnectPopupView::RegisterType();
    Kelvane::Scripts::ScreenFlow::Managers::RegisterScreenFlowComponentTypes();
    UI::Screen::LoadingScreenView::RegisterType();
    UI::Screen::HomeScreenView::RegisterType();
    UI::Screen::RegisterLevelComponentTypes();
    UI::Screen::RegisterStoreComponentTypes();
    UI::RegisterUiComponentTypes();
}

// Holds what a shipped template needs to come alive: registered types, the asset system and the
// resolvers fed from its catalog. Rendering is set up only when a test asks for a picture.
class ShippedGameTemplatesTest : public AsyncTesting::AsyncTest {
protected:
    void SetUp() override
    {
        AsyncTest::SetUp();
        Engine::SceneManager::Reset();
        // Types come before any template is loaded, since a template names its components and
        // these must be known by then.
        RegisterGameTypes();
        assets = std::make_unique<Engine::AssetSystem>(ShippedAssets());
        // The resolvers and the collision matrix are found through the catalog, so the asset
        // system has to exist first.
        GameTesting::ResolveSkeletonsFromCatalog(*assets);
        // The lookup result is used unchecked, so the catalog must contain a CollisionMatrix
        // entry.
        Engine::Physics2D::LoadCollisionMatrix(ShippedAssets() + "/" + assets->Catalog().Find("CollisionMatrix")->path);
        // The views name their intro and outro timelines by catalog key.
        TestSupport::ResolveTimelinesFromCatalog(*assets);
    }
    void TearDown() override
    {
        // Scene objects go first, while the assets and resolvers they may use still exist. The
        // renderer goes before the device it was built on.
        Engine::SceneManager::Reset();
        renderer.reset();
        device.reset();
        Engine::Physics2D::ResetSettings();
        // One more frame runs with the scene already emptied but the resolvers and assets still in
        // place, so that pending frame work gets its turn before they go.
        loop.RunFrames(1);
        Engine::TimelineResolver::Clear();
        Engine::SkeletonDataResolver::Clear();
        assets.reset();
        AsyncTest::TearDown();
    }

    std::shared_ptr<const Engine::ObjectTemplate> Template(const std::string& key)
    {
        auto handle = assets->LoadAssetAsync<Engine::ObjectTemplate>(key);
        // Blocks until the load is done, so tests can use the template at once without running
        // frames themselves.
        return handle.WaitForCompletion();
    }
    // The template pointer is a temporary that lives until Instantiate returns; callers get a
    // reference to the new object and do not own it.
    Engine::GameObject& Spawn(const std::string& key) { return Engine::Instantiate(*Template(key)); }

    // A headless frame of the level-1 view (camera of size 4, as the level fits it), saved as shots/<name>.png.
    void Shoot(const std::string& name)
    {
        // The device doubles as the mark that set-up was done. The camera is created along with it
        // but belongs to the scene, so a test that resets the scene must also clear the device, or
        // the next picture would have no camera.
        if (!device) {
            device = Engine::RenderDevice::CreateHeadless(540, 960);
            renderer = std::make_unique<Engine::SceneRenderer>(*device, false);
            Engine::GameObject& camera = Engine::GameObject::Create("Main Camera");
            camera.SetTag(Engine::Camera::MainCameraTag);
            camera.transform().SetPosition({0, 0, -10});
            auto& view = camera.AddComponent<Engine::Camera>();
            view.SetOrthographicSize(4);
            view.SetBackgroundColor({0.55f, 0.78f, 0.45f, 1});
        }
        renderer->RenderFrame();
        // Does nothing when the folder is already there, so each shot can call it.
        std::filesystem::create_directories(GAME_SHOTS_DIR);
        device->SaveFramePng(std::string(GAME_SHOTS_DIR) + "/" + name + ".png");
    }

    // Members are destroyed in reverse order, so even without TearDown the renderer would go
    // before the device and the assets last.
    std::unique_ptr<Engine::AssetSystem> assets;
    std::unique_ptr<Engine::RenderDevice> device;
    std::unique_ptr<Engine::SceneRenderer> renderer;
};

TEST_F(ShippedGameTemplatesTest, EveryGameEntryLoadsWithTheGamesComponentTypes)
{
    const std::vector<std::string> keys = assets->Catalog().KeysWithLabel("game");
    // A sample of keys that must carry the label. Without it, a catalog that lost its labels would
    // leave the loop below with nothing to load, and the test would pass.
    for (const char* key : {"arrow_tut", "level_1", "level_1_next", "tap_to_draw", "draw_every_where", "win_vfx_3",
                            "QuenbyStudio_Lib", "AppOpenAdLauncher", "MissionScreenView", "ModePopupView", "target",
                            "thorn", "gun_ice_left", "gate_4_h", "projectile_fire", "line", "pencil_marker", "player",
                            "cell", "background", "CheckConnectPopupView"}) {
        EXPECT_NE(std::find(keys.begin(), keys.end(), key), keys.end()) << key << " is labelled a game template";
    }
    for (const std::string& key : keys) {
        // Scenes load as scenes (the game's start-up tests load them).
        if (assets->Catalog().Find(key)->type == Engine::AssetType::Scene) {
            continue;
        }
        // The untyped load is used because the labelled entries need not share one asset type.
        auto handle = assets->LoadAssetAsync(key);
        handle.WaitForCompletion();
        // The outcome is read from the handle and checked with EXPECT, so one broken entry is
        // reported with its key and message and the loop goes on to the rest.
        EXPECT_EQ(handle.Status(), Engine::AssetLoadStatus::Succeeded) << key << ": " << handle.ExceptionMessage();
    }
}

// The hint's hand draws the path from the boy (-1, 0) to the checkpoint (0, 0), the line following it; each
// pass starts a fresh line, and a copy given out again by the pool plays again from the start.
TEST_F(ShippedGameTemplatesTest, TheFirstHintDrawsThePathToTheCheckpointOnEveryPass)
{
    Engine::GameObject& hint = Spawn("level_1");
    Engine::GameObject& text = Spawn("tap_to_draw");
    Engine::GameObject& arrow = Spawn("arrow_tut");
    EXPECT_EQ(arrow.Layer(), 12) << "the checkpoint is an element the boy meets";
    EXPECT_NE(arrow.GetComponent<Tutorial::CheckPointTutorial>(), nullptr);
    // Hand and Line are looked up by name and used unchecked, so renaming either child in the
    // template breaks this test.
    Engine::Transform& hand = *hint.transform().Find("Hand");
    auto* line = hint.transform().Find("Line")->gameObject().GetComponent<Engine::LineRenderer>();

    // 75 frames of 0.02 s make 1.5 s. The hand must then be more than halfway from x = -1 to x =
    // 0.
    loop.RunFrames(75, 0.02); // 1.5 s: most of the stroke
    EXPECT_GT(hand.Position().x, -0.5f);
    EXPECT_GT(line->PositionCount(), 5);
    // The line's first point stays at the boy while the hand moves on.
    EXPECT_NEAR(line->GetPosition(0).x, -1, 1e-4);
    Shoot("level_1-hint");

    // 15 more frames bring the total to 90 * 0.02 = 1.8 s.
    loop.RunFrames(15, 0.02); // 1.8 s: at the checkpoint
    EXPECT_NEAR(hand.Position().x, 0, 1e-4);
    // The point count at the end of the stroke is kept; the next pass is recognised by having
    // fewer points.
    const int drawn = line->PositionCount();
    // 130 frames in all, or 2.6 s. The hand is back at x = -1 by then, waiting to draw again.
    loop.RunFrames(40, 0.02); // 2.6 s: the next pass has begun
    EXPECT_LT(line->PositionCount(), drawn) << "a new pass starts a new line";
    EXPECT_NEAR(hand.Position().x, -1, 1e-4);

    // Switching the objects off and on stands in for the pool taking them back and handing them
    // out again.
    hint.SetActive(false);
    text.SetActive(false);
    hint.SetActive(true);
    text.SetActive(true);
    // No frame runs between the switch and these checks, so activation alone must rewind the
    // director to 0 and start it.
    EXPECT_EQ(hint.GetComponent<Engine::PlayableDirector>()->GetTime(), 0);
    EXPECT_TRUE(hint.GetComponent<Engine::PlayableDirector>()->IsPlaying());
}

TEST_F(ShippedGameTemplatesTest, TheSecondHintAndTheWinEffectPlayFromTheirStart)
{
    // This hint has no expectations of its own: it is played for 1.5 s and saved as a picture for
    // people to judge.
    Spawn("level_1_next");
    Spawn("draw_every_where");
    loop.RunFrames(75, 0.02);
    Shoot("level_1-next-hint");

    // Removes the hints so that the effect is pictured alone. Clearing the device as well makes
    // the next Shoot build a new camera.
    Engine::SceneManager::Reset();
    device.reset();
    Engine::GameObject& effect = Spawn("win_vfx_3");
    effect.transform().SetLocalScale({0.8f, 0.8f, 0.8f});
    // 12 * 0.02 = 0.24 s into the effect, the ring's director must still be playing.
    loop.RunFrames(12, 0.02);
    Shoot("win_vfx_3");
    EXPECT_TRUE(effect.transform().Find("Ring")->gameObject().GetComponent<Engine::PlayableDirector>()->IsPlaying());
}

} // namespace
