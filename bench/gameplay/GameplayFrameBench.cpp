// One frame of play in a 10 x 16 level that holds every element kind, with the pencil being dragged: the
// touch reader, the frame dispatcher (thorns, guns, gates, the drawer and its strategy), the line's point
// adding, one physics step of 0.02 s with its contacts, and the frame's tasks and tweens. The level is built
// as the game builds it: shipped templates from the object pool, injected, walls on every shown cell edge.

#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneContext.h"
#include "engine/ui/EventSystem.h"
#include "game/gameplay/drawer/DrawerComponentTypes.h"
#include "game/gameplay/drawer/DrawerController.h"
#include "game/gameplay/drawer/LineDrawer.h"
#include "game/gameplay/drawer/WacomDrawing.h"
#include "game/gameplay/elements/ButtonElement.h"
#include "game/gameplay/input/InputComponentTypes.h"
#include "game/gameplay/input/PlayerInput.h"
#include "game/gameplay/tutorial/TutorialSystem.h"
#include "game/model/blueprint/PencilColorDataBlueprint.h"
#include "game/model/signals/SetCanDrawSignal.h"
#include "tests/support/GameplayWorld.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

using GameTesting::GameplayWorld;

namespace {

constexpr int Columns = 10;
constexpr int Rows = 16;
// Cell (i, j) is centred on (i, j); the camera looks at the middle of the grid.
constexpr Engine::Vector2 CameraCentre{4.5f, 7.5f};
constexpr float PixelsPerUnit = 1920.0f / 20; // orthographic size 10 on the 1080 x 1920 screen

Engine::Vector2 Screen(Engine::Vector2 world)
{
    return {540 + (world.x - CameraCentre.x) * PixelsPerUnit, 960 - (world.y - CameraCentre.y) * PixelsPerUnit};
}

template <class T> std::shared_ptr<T> Unowned(T& component)
{
    return std::shared_ptr<T>(std::shared_ptr<void>(), &component);
}

struct Level {
    std::unique_ptr<GameplayWorld> world;
    GamePlay::Drawer::LineDrawer* line = nullptr;

    Level()
    {
        GamePlay::RegisterInputComponentTypes();
        GamePlay::Drawer::RegisterDrawerComponentTypes();
        world = std::make_unique<GameplayWorld>([this](GameplayWorld& w, Engine::DiContainer& c) {
            Engine::GameObject& camera = Engine::GameObject::Create("Main Camera");
            camera.SetTag(Engine::Camera::MainCameraTag);
            camera.transform().SetPosition({CameraCentre.x, CameraCentre.y, -10});
            camera.AddComponent<Engine::Camera>().SetOrthographicSize(10);
            Engine::GameObject::Create("EventSystem").AddComponent<Engine::EventSystem>();
            auto& input = Engine::GameObject::Create("PlayerInput").AddComponent<GamePlay::PlayerInput>();
            c.Bind<GamePlay::IInputProcess>().FromInstance(Unowned<GamePlay::IInputProcess>(input));
            c.BindInstance(GameTesting::ShippedTable<BlueprintLocal::PencilColorDataBlueprint>());
            c.Bind<Tutorial::TutorialSystem>().AsSingle();
            c.BindFactory<GamePlay::Drawer::WacomDrawing, GamePlay::Drawer::WacomDrawing::Factory>();
            line = Engine::Instantiate(*w.Template("line")).GetComponent<GamePlay::Drawer::LineDrawer>();
            c.Bind<GamePlay::Drawer::LineDrawer>().FromInstance(Unowned(*line));
        });
        auto& container = *world->model.container;
        container.Resolve<GamePlay::Theme::AtlasManager>()->Initialize();
        Engine::SceneContext::InjectGameObject(container, line->gameObject());

        // Every cell walled on the grid's outside; inner walls on every third column edge, leaving row 0 and the
        // top row open, so the level has corridors as a real one does.
        for (int j = 0; j < Rows; ++j) {
            for (int i = 0; i < Columns; ++i) {
                const bool inner = i % 3 == 2 && j > 0 && j < Rows - 1;
                const bool flags[4] = {j == Rows - 1, j == 0, i == 0, i == Columns - 1 || inner};
                world->Cell({static_cast<float>(i), static_cast<float>(j)}, flags);
            }
        }
        for (const char* projectile : {"projectile_fire", "projectile_ice"}) {
            world->Template(projectile);
        }
        struct Placed {
            const char* key;
            float x, y;
        } elements[] = {
            {"target", 9, 15},       {"hole", 4, 4},        {"teleport_1", 1, 8},
            {"teleport_1", 7, 12},   {"teleport_2", 4, 10}, {"teleport_2", 8, 3},
            {"box", 6, 6},           {"light", 3, 13},      {"button_1", 5, 2},
            {"gate_1_v", 2.5f, 15},  {"gate_1_h", 7, 9.5f}, {"coin", 1, 1},
            {"coin", 2, 1},          {"thorn", 4, 7},       {"gun_fire_right", 0, 5},
            {"gun_ice_down", 6, 14}, {"switch", 9, 1},
        };
        for (const Placed& e : elements) {
            world->Spawn(e.key, {e.x, e.y, 0});
        }
        Engine::GameObject& drawer = Engine::GameObject::Create("Drawer Controller");
        container.Inject(drawer.AddComponent<GamePlay::Drawer::DrawerController>());
        world->model.bus->Fire(Signals::SetCanDrawSignal{true});
        line->SetFirstPoint({0, 0, 0});
        GameplayWorld::Frame();
    }
};

// The finger goes back and forth along the bottom corridor (row 0, between the grid's walls), the pencil after it.
void BM_FrameWithEveryElementAndThePencilDragged(benchmark::State& state)
{
    Engine::Input::ResetForTests();
    Engine::Application::ResetForTests();
    Level level;
    constexpr int Sweep = 150; // frames from one end to the other
    Engine::Vector2 finger{0, 0};
    Engine::Input::QueueFingerDown(0, Screen(finger));
    GameplayWorld::Frames(8);
    int frame = 0;
    for (auto _ : state) {
        const float t = static_cast<float>(frame % (2 * Sweep)) / Sweep;
        finger = {8.5f * (t <= 1 ? t : 2 - t), 0};
        Engine::Input::QueueFingerMove(0, Screen(finger));
        GameplayWorld::Frame();
        if (++frame % Sweep == 0) {
            state.PauseTiming();
            level.line->ClearPoint(); // a new stroke's worth of line
            state.ResumeTiming();
        }
    }
    state.counters["points"] = level.line->PointCount();
    Engine::Input::ResetForTests();
}
BENCHMARK(BM_FrameWithEveryElementAndThePencilDragged)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    // The game's tables and assets from the source tree unless the caller points elsewhere.
    setenv("LANTERNFALL_ASSETS", LANTERNFALL_SOURCE_ASSETS, 0);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
