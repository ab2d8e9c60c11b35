// Line drawing as a player does it: a scripted finger on the touch screen, the game's touch reader, the shipped
// line template with its pencil, the drawer controller and the drawing strategy from their factory, over a
// walled corridor. Frames of 0.02 s, one physics step each.
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/ui/EventSystem.h"
#include "game/gameplay/drawer/DrawerComponentTypes.h"
#include "game/gameplay/drawer/DrawerController.h"
#include "game/gameplay/drawer/LineDrawer.h"
#include "game/gameplay/drawer/WacomDrawing.h"
#include "game/gameplay/input/InputComponentTypes.h"
#include "game/gameplay/input/PlayerInput.h"
#include "game/gameplay/tutorial/TutorialSystem.h"
#include "game/model/blueprint/PencilColorDataBlueprint.h"
#include "game/model/signals/GenerateLevelSignal.h"
#include "game/model/signals/PlayerMoveSignal.h"
#include "game/model/signals/SetCanDrawSignal.h"
#include "game/model/theme/AtlasManager.h"
#include "tests/support/AsyncTestSupport.h"
#include "tests/support/DiSignalRecorder.h"
#include "tests/support/GameplayWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <vector>

using GamePlay::Drawer::DrawerController;
using GamePlay::Drawer::LineDrawer;
using GamePlay::Drawer::WacomDrawing;
using GameTesting::GameplayWorld;

namespace {

// The camera looks at (2, 0) and shows 5 units above and below it on the 1080 x 1920 screen: 192 pixels a unit.
constexpr Engine::Vector2 CameraCentre{2, 0};
constexpr float PixelsPerUnit = 192;

Engine::Vector2 Screen(Engine::Vector2 world)
{
    return {540 + (world.x - CameraCentre.x) * PixelsPerUnit, 960 - (world.y - CameraCentre.y) * PixelsPerUnit};
}

template <class T> std::shared_ptr<T> Unowned(T& component)
{
    return std::shared_ptr<T>(std::shared_ptr<void>(), &component);
}

class LineDrawingTest : public AsyncTesting::AsyncTest {
protected:
    void SetUp() override
    {
        AsyncTest::SetUp();
        Engine::Input::ResetForTests();
        Engine::Application::ResetForTests();
        GamePlay::RegisterInputComponentTypes();
        GamePlay::Drawer::RegisterDrawerComponentTypes();
        world = std::make_unique<GameplayWorld>([this](GameplayWorld& w, Engine::DiContainer& c) { BindScene(w, c); });
        world->model.container->Resolve<GamePlay::Theme::AtlasManager>()->Initialize();
        Engine::SceneContext::InjectGameObject(*world->model.container, line->gameObject());

        // The corridor: cells (0, 0) to (4, 0), closed at both ends.
        for (int x = 0; x <= 4; ++x) {
            const bool flags[4] = {true, true, x == 0, x == 4};
            world->Cell({static_cast<float>(x), 0}, flags);
        }
        Engine::GameObject& drawer = Engine::GameObject::Create("Drawer Controller");
        controller = &drawer.AddComponent<DrawerController>();
        world->model.container->Inject(*controller);
        Bus().Fire(Signals::SetCanDrawSignal{true});
        GameplayWorld::Frame();
    }
    void TearDown() override
    {
        world.reset();
        Engine::Input::ResetForTests();
        Engine::Application::ResetForTests();
        AsyncTest::TearDown();
    }

    // What the game scene installer provides: the camera, the event system, the touch reader, the line from its
    // template, the strategy's factory and the tutorial service.
    void BindScene(GameplayWorld& w, Engine::DiContainer& c)
    {
        Engine::GameObject& camera = Engine::GameObject::Create("Main Camera");
        camera.SetTag(Engine::Camera::MainCameraTag);
        camera.transform().SetPosition({CameraCentre.x, CameraCentre.y, -10});
        camera.AddComponent<Engine::Camera>().SetOrthographicSize(5);
        Engine::GameObject::Create("EventSystem").AddComponent<Engine::EventSystem>();
        input = &Engine::GameObject::Create("PlayerInput").AddComponent<GamePlay::PlayerInput>();
        c.Bind<GamePlay::IInputProcess>().FromInstance(Unowned<GamePlay::IInputProcess>(*input));
        c.BindInstance(GameTesting::ShippedTable<BlueprintLocal::PencilColorDataBlueprint>());
        c.Bind<Tutorial::TutorialSystem>().AsSingle();
        c.BindFactory<WacomDrawing, WacomDrawing::Factory>();
        line = Engine::Instantiate(*w.Template("line")).GetComponent<LineDrawer>();
        c.Bind<LineDrawer>().FromInstance(Unowned(*line));
    }

    Engine::SignalBus& Bus() const { return *world->model.bus; }
    const BlueprintLocal::MiscParamBlueprint& Misc() const { return *world->model.misc; }

    // Presses at `at` and holds until the stroke has begun (the touch reader's 0.1 s, and one step more).
    void Press(Engine::Vector2 at)
    {
        finger = at;
        Engine::Input::QueueFingerDown(0, Screen(at));
        GameplayWorld::Frames(7);
    }
    // Drags the finger in a straight line to `to` at `speed` units per second.
    void DragTo(Engine::Vector2 to, float speed)
    {
        const float step = speed * 0.02f;
        while (Engine::Vector2::Distance(finger, to) > 1e-4f) {
            finger = Engine::Vector2::MoveTowards(finger, to, step);
            Engine::Input::QueueFingerMove(0, Screen(finger));
            GameplayWorld::Frame();
        }
    }
    void Release()
    {
        Engine::Input::QueueFingerUp(0, Screen(finger));
        GameplayWorld::Frame();
    }

    std::vector<Engine::Vector3> Points() const { return line->LineRenderer()->Positions(); }

    std::unique_ptr<GameplayWorld> world;
    GamePlay::PlayerInput* input = nullptr;
    LineDrawer* line = nullptr;
    DrawerController* controller = nullptr;
    Engine::Vector2 finger;
};

TEST_F(LineDrawingTest, ADragAlongTheCorridorDrawsPointsOneSpacingApart)
{
    ASSERT_EQ(Points().size(), 1u);
    EXPECT_FALSE(line->Enabled()) << "the line waits, switched off, for the first stroke";
    Press({0, 0});
    EXPECT_TRUE(line->Enabled());
    EXPECT_TRUE(line->CanDraw());
    ASSERT_NE(line->Pencil(), nullptr);
    EXPECT_TRUE(line->Pencil()->gameObject().ActiveSelf()) << "the pencil shows at the line's end";

    DragTo({3, 0}, 2);
    GameplayWorld::Frames(10);
    const std::vector<Engine::Vector3> points = Points();
    // The pencil goes at least PencilMoveSpeed, so a frame moves it by up to that much past one spacing.
    const float spacing = Misc().MaxRangeToAddLine;
    const float slack = Misc().PencilMoveSpeed * 0.02f;
    ASSERT_GE(points.size(), static_cast<size_t>(3 / (spacing + slack)));
    EXPECT_EQ(points.front(), (Engine::Vector3{0, 0, 0})) << "the path starts at the boy";
    for (size_t i = 1; i < points.size(); ++i) {
        const float gap = Engine::Vector3::Distance(points[i - 1], points[i]);
        EXPECT_GE(gap, spacing - 1e-5f) << "point " << i;
        EXPECT_LE(gap, spacing + slack) << "point " << i;
        EXPECT_NEAR(points[i].y, 0, 0.02f) << "point " << i;
    }
    EXPECT_NEAR(points.back().x, 3, spacing + slack) << "the line ends where the finger led it";
}

TEST_F(LineDrawingTest, ADragIntoAWallLeavesThePencilInFrontOfIt)
{
    Press({0, 0});
    DragTo({6.5f, 0}, 4); // far past the end wall at x = 4.5
    GameplayWorld::Frames(20);
    const float face = 4.5f - GameplayWorld::WallThickness / 2 - 0.12f; // the wall's face, less the pencil's radius
    const Engine::Vector3 pencil = line->Pencil()->transform().Position();
    EXPECT_NEAR(pencil.x, face, 0.02f);
    EXPECT_NEAR(pencil.y, 0, 0.02f);
    for (const Engine::Vector3& point : Points()) {
        EXPECT_LE(point.x, face + 0.01f);
    }
    EXPECT_GT(Points().back().x, face - Misc().MaxRangeToAddLine - 0.01f);
}

TEST_F(LineDrawingTest, TheReleaseSendsTheBoyAtEveryStepOfItsWindowAndParksThePencil)
{
    Press({0, 0});
    DragTo({2, 0}, 2);
    const std::vector<Engine::Vector3> drawn = Points();
    Engine::Testing::SignalRecorder<Signals::PlayerMoveSignal> moves(Bus());
    Release();
    EXPECT_EQ(moves.Count(), 0u) << "the release frame's step came before the touch reader saw it";
    std::vector<size_t> pointsAtMove;
    for (int i = 0; i < 10; ++i) {
        const size_t before = moves.Count();
        GameplayWorld::Frame();
        if (moves.Count() > before) {
            pointsAtMove.push_back(Points().size());
        }
    }
    // LateTouch holds from the release frame until a 0.1 s wait begun in the next frame ends, in the task phase
    // after that frame's step: six steps of 0.02 s, each of them sending the boy.
    EXPECT_EQ(moves.Count(), 6u);
    ASSERT_FALSE(pointsAtMove.empty());
    for (size_t count : pointsAtMove) {
        EXPECT_EQ(count, pointsAtMove.front()) << "every move signal finds the same line";
    }
    EXPECT_GE(Points().size(), drawn.size());
    EXPECT_FALSE(line->CanDraw());
    EXPECT_FALSE(line->Pencil()->gameObject().ActiveSelf());
    EXPECT_EQ(line->Pencil()->PencilRb()->Velocity(), (Engine::Vector2{0, 0}));

    // A new stroke goes on from the line's end.
    const Engine::Vector3 end = line->LastPoint();
    Press({1, 0});
    DragTo({1.5f, 0}, 2);
    GameplayWorld::Frames(10);
    EXPECT_GT(line->LastPoint().x, end.x + 0.3f);
    EXPECT_EQ(Points().front(), (Engine::Vector3{0, 0, 0}));
}

// How fast the pencil is steered after a finger that jumps `distance` ahead of the line's end along the corridor:
// not at all inside one spacing, never slower than PencilMoveSpeed, and distance / MaxRangeToAddLine far off. A
// stroke that stays inside the spacing draws nothing, but its release still sends the boy.
TEST_F(LineDrawingTest, ThePencilIsSteeredByTheFingersDistanceFromTheLinesEnd)
{
    const float spacing = Misc().MaxRangeToAddLine;
    struct Case {
        float distance;
        float speed;
    } cases[] = {
        {0.5f * spacing, 0},
        {0.9f * spacing, 0},
        {1.5f * spacing, Misc().PencilMoveSpeed},
        {3.5f, 3.5f / spacing},
    };
    ASSERT_LT(1.5f, Misc().PencilMoveSpeed) << "the third case wants the slowest speed to hold";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        Bus().Fire(Signals::SetCanDrawSignal{false});
        GameplayWorld::Frame();
        Bus().Fire(Signals::SetCanDrawSignal{true});
        Press({0, 0});
        finger = {c.distance, 0};
        Engine::Input::QueueFingerMove(0, Screen(finger));
        float speed = 0;
        for (int i = 0; i < 4 && speed == 0; ++i) {
            GameplayWorld::Frame();
            speed = line->Pencil()->PencilRb()->Velocity().Magnitude();
        }
        EXPECT_NEAR(speed, c.speed, 1e-3f * std::max(1.0f, c.speed));
        EXPECT_NEAR(line->Pencil()->PencilRb()->Velocity().y, 0, 1e-4f) << "straight at the finger";
        if (c.speed == 0) {
            Engine::Testing::SignalRecorder<Signals::PlayerMoveSignal> moves(Bus());
            Release();
            GameplayWorld::Frames(10);
            EXPECT_EQ(Points().size(), 1u) << "no point is drawn";
            EXPECT_GT(moves.Count(), 0u) << "the release sends the boy all the same";
        } else {
            Release();
            GameplayWorld::Frames(10);
        }
    }
}

TEST_F(LineDrawingTest, WhileDrawingIsNotAllowedATouchChangesNothing)
{
    Press({0, 0});
    DragTo({1, 0}, 2);
    ASSERT_GT(Points().size(), 3u);
    Bus().Fire(Signals::SetCanDrawSignal{false});
    GameplayWorld::Frame();
    EXPECT_EQ(Points().size(), 1u) << "the line goes back to its start";
    EXPECT_FALSE(line->Pencil()->gameObject().ActiveSelf());
    EXPECT_FALSE(line->CanDraw());
    DragTo({2, 0}, 2);
    Release();
    Engine::Testing::SignalRecorder<Signals::PlayerMoveSignal> moves(Bus());
    GameplayWorld::Frames(10);
    EXPECT_EQ(Points().size(), 1u);
    EXPECT_EQ(moves.Count(), 0u);
}

TEST_F(LineDrawingTest, TheEquippedDecorationColoursTheLineAndSkinsThePencil)
{
    world->model.player->CurrentDecorationID = 3;
    Press({0, 0}); // the line comes on: it takes the colour and the pencil its skin
    const Engine::Color blue = Engine::Color::FromBytes(0x2F, 0x6F, 0xE0);
    EXPECT_EQ(line->LineRenderer()->StartColor(), blue);
    EXPECT_EQ(line->LineRenderer()->EndColor(), blue);
    ASSERT_NE(line->Pencil()->PencilImg()->GetSprite(), nullptr);
    EXPECT_EQ(line->Pencil()->PencilImg()->GetSprite()->Name(), "3");

    world->model.player->CurrentDecorationID = 6;
    Bus().Fire<Signals::GenerateLevelSignal>();
    EXPECT_EQ(line->LineRenderer()->StartColor(), Engine::Color::FromBytes(0xE6, 0x3B, 0x2E)) << "at the next level";

    Engine::LogCapture log;
    world->model.player->CurrentDecorationID = 99;
    Bus().Fire<Signals::GenerateLevelSignal>();
    EXPECT_EQ(line->LineRenderer()->StartColor(), Engine::Color::FromBytes(0xE6, 0x3B, 0x2E)) << "kept";
    EXPECT_EQ(log.Count("decoration 99 has no PencilColorData record"), 1u);
}

// A level above the corridor holding every element kind, a line being drawn in the corridor, and the guns'
// first shots, drawn headless as a player sees it (shots/every_element.png under the test's build folder).
TEST_F(LineDrawingTest, ALevelWithEveryElementDrawsAsAPlayerSeesIt)
{
    for (int y = 1; y <= 4; ++y) {
        for (int x = 0; x <= 4; ++x) {
            const bool flags[4] = {y == 4, y == 1, x == 0, x == 4};
            world->Cell({static_cast<float>(x), static_cast<float>(y)}, flags);
        }
    }
    world->Template("projectile_fire");
    world->Template("projectile_ice");
    world->model.Playing(4, 4);
    struct Placed {
        const char* key;
        float x, y;
    } placed[] = {
        {"target", 4, 4}, {"hole", 1, 3},  {"teleport_1", 0, 2}, {"teleport_1", 3, 1},     {"teleport_2", 4, 1},
        {"box", 2, 2},    {"light", 0, 4}, {"button_1", 4, 2},   {"gate_1_v", 3.5f, 3},    {"gate_2_h", 1, 1.5f},
        {"coin", 1, 1},   {"coin", 2, 1},  {"thorn", 2, 3},      {"gun_fire_right", 0, 3}, {"gun_ice_down", 3, 4},
        {"switch", 1, 4},
    };
    std::vector<Engine::GameObject*> elements;
    for (const Placed& p : placed) {
        elements.push_back(&world->Spawn(p.key, {p.x, p.y, 0}));
    }
    Press({0, 0});
    DragTo({2.5f, 0}, 2);
    GameplayWorld::Frames(35); // the guns' second shots on their way

    for (Engine::GameObject* element : elements) {
        for (const Engine::SpriteRenderer* sprite : element->GetComponentsInChildren<Engine::SpriteRenderer>()) {
            EXPECT_NE(sprite->GetSprite(), nullptr) << element->Name() << "/" << sprite->Name();
        }
    }
    auto device = Engine::RenderDevice::CreateHeadless(540, 960);
    Engine::SceneRenderer renderer(*device, false);
    Engine::Camera::Main()->SetBackgroundColor({0.55f, 0.78f, 0.45f, 1});
    renderer.RenderFrame();
    std::filesystem::create_directories(SHOTS_DIR);
    device->SaveFramePng(std::string(SHOTS_DIR) + "/every_element.png");
    const Engine::Image frame = device->ReadFrame();
    // The box (2, 2) and the pencil differ from the bare ground at a corner of the view.
    const auto pixel = [&](Engine::Vector2 world) {
        const Engine::Vector2 at = Screen(world) * 0.5f;
        return frame.GetPixel(static_cast<int>(at.x), static_cast<int>(at.y));
    };
    const Engine::Color ground = frame.GetPixel(5, 5);
    EXPECT_NE(pixel({2, 2}), ground);
    EXPECT_NE(pixel(Engine::Vector2(line->Pencil()->transform().Position())), ground);
}

} // namespace
