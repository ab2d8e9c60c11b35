#include "game/gameplay/input/PlayerInput.h"
#include "game/gameplay/input/InputComponentTypes.h"

#include "engine/async/FrameLoop.h"
#include "engine/async/Task.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"

#include <gtest/gtest.h>

#include <string>

using GamePlay::InputState;
using GamePlay::PlayerInput;

namespace {

// The camera shows 5 units above and below its centre on a 1920-pixel-high screen: 192 pixels a unit.
constexpr Engine::Vector2 ScreenCentre{540, 960};
constexpr float PixelsPerUnit = 192;

Engine::Vector2 ScreenPointOf(float worldX, float worldY)
{
    return {ScreenCentre.x + worldX * PixelsPerUnit, ScreenCentre.y - worldY * PixelsPerUnit};
}

// A button-sized image over the lower-left corner of the screen: x 0-300, y 1620-1920 (y down).
constexpr Engine::Vector2 OverButton{150, 1800};
constexpr Engine::Vector2 OnBoard{540, 700};

char Letter(InputState state)
{
    switch (state) {
    case InputState::PreTouch:
        return 'P';
    case InputState::OnTouch:
        return 'O';
    case InputState::LateTouch:
        return 'L';
    }
    return '?';
}

class PlayerInputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Engine::SceneManager::Reset();
        Engine::Input::ResetForTests();
        Engine::Application::ResetForTests();

        Engine::GameObject& cameraObject = Engine::GameObject::Create("Main Camera");
        cameraObject.SetTag(Engine::Camera::MainCameraTag);
        cameraObject.transform().SetPosition(Engine::Vector3{0, 0, -10});
        cameraObject.AddComponent<Engine::Camera>().SetOrthographicSize(5);
        camera = &cameraObject;

        eventSystem = &Engine::GameObject::Create("EventSystem").AddComponent<Engine::EventSystem>();

        Engine::GameObject& canvas = Engine::GameObject::Create<Engine::RectTransform>("Canvas");
        canvas.AddComponent<Engine::Canvas>();
        Engine::GameObject& button = Engine::GameObject::Create<Engine::RectTransform>("Button", &canvas.transform());
        auto* rect = Engine::RectTransform::Of(button);
        rect->SetAnchors({0, 0}, {0, 0});
        rect->SetPivot({0, 0});
        rect->SetAnchoredPosition({0, 0});
        rect->SetSizeDelta({300, 300});
        button.AddComponent<Engine::UIImage>();

        input = &Engine::GameObject::Create("PlayerInput").AddComponent<PlayerInput>();
    }
    void TearDown() override
    {
        Engine::SceneManager::Reset();
        Engine::Input::ResetForTests();
        Engine::Application::ResetForTests();
    }

    // One frame of 0.02 s: a 0.1 s wait started in frame k ends in frame k + 5.
    static void Frame() { Engine::FrameLoop::Main().Step(0.02); }

    // Runs `frames` frames and writes the state after each: P, O or L.
    std::string Run(int frames)
    {
        std::string states;
        for (int i = 0; i < frames; ++i) {
            Frame();
            states += Letter(input->InputState());
        }
        return states;
    }

    Engine::GameObject* camera = nullptr;
    Engine::EventSystem* eventSystem = nullptr;
    PlayerInput* input = nullptr;
};

TEST_F(PlayerInputTest, OneStrokeGoesThroughTheThreeStates)
{
    Engine::Input::QueueFingerDown(0, OnBoard);
    EXPECT_EQ(Run(5), "PPPPP");
    EXPECT_TRUE(input->IsClick());
    // The first wait ends in the Tasks phase of the sixth frame.
    EXPECT_EQ(Run(14), "OOOOOOOOOOOOOO");

    Engine::Input::QueueFingerUp(0, OnBoard);
    Frame();
    EXPECT_FALSE(input->IsClick()) << "the release frame already reads false";
    EXPECT_EQ(input->InputState(), InputState::LateTouch) << "LateTouch in the release frame";
    // LateTouch waits begin from the next frame; the first one ends five frames later.
    EXPECT_EQ(Run(5), "LLLLL");
    EXPECT_EQ(Run(8), "PPPPPPPP");
    EXPECT_FALSE(input->IsClick());
}

TEST_F(PlayerInputTest, ATapShorterThanTheWaitStillDrawsAndLateWaitsReplayOnTouch)
{
    Engine::Input::QueueFingerDown(0, OnBoard);
    Frame();
    Frame();
    Engine::Input::QueueFingerUp(0, OnBoard);
    std::string states = std::string(1, Letter(input->InputState())); // after frame 2
    // The finger is up from frame 3 on. The waits of frames 1 and 2 end in frames 6 and 7: each sets
    // OnTouch, and the next frame's state step turns it into LateTouch; then LateTouch waits, one per
    // LateTouch frame, bring PreTouch back five frames later.
    states += Run(20);
    EXPECT_EQ(states, "PPPPOOLLLLLLPPPPPPPPP");
    EXPECT_FALSE(input->IsClick());
}

TEST_F(PlayerInputTest, TouchingAgainDuringLateTouchDoesNotHoldOffPreTouch)
{
    // Held past the stroke's own waits (they end by frame 11).
    Engine::Input::QueueFingerDown(0, OnBoard);
    Run(15);
    Engine::Input::QueueFingerUp(0, OnBoard);
    EXPECT_EQ(Run(2), "LL");
    Engine::Input::QueueFingerDown(0, OnBoard);
    // The pending LateTouch waits end as planned; the new stroke then waits its own 0.1 s.
    EXPECT_EQ(Run(5), "LLLLP");
    EXPECT_TRUE(input->IsClick());
    EXPECT_EQ(Run(6), "PPPPPO");
}

TEST_F(PlayerInputTest, ATouchOverTheUserInterfaceNeverDraws)
{
    Engine::Input::QueueFingerDown(0, OverButton);
    EXPECT_EQ(Run(12), "PPPPPPPPPPPP");
    EXPECT_FALSE(input->IsClick());
    EXPECT_EQ(input->WorldMousePosition(), Engine::Vector3{}) << "not read while not drawing";
    Engine::Input::QueueFingerUp(0, OverButton);
    EXPECT_EQ(Run(3), "PPP");
}

TEST_F(PlayerInputTest, ASecondFingerEndsTheStroke)
{
    Engine::Input::QueueFingerDown(0, OnBoard);
    Run(15);
    ASSERT_EQ(input->InputState(), InputState::OnTouch);
    Engine::Input::QueueFingerDown(1, ScreenPointOf(1, 1));
    Frame();
    EXPECT_FALSE(input->IsClick());
    EXPECT_EQ(input->InputState(), InputState::LateTouch) << "in the frame the second finger lands";
    Run(3);
    EXPECT_FALSE(input->IsClick()) << "while both fingers are down";
}

TEST_F(PlayerInputTest, TheWorldPositionComesThroughTheMainCameraWithZeroDepth)
{
    Engine::Input::QueueFingerDown(0, ScreenPointOf(1, 2));
    Frame();
    EXPECT_EQ(input->WorldMousePosition(), (Engine::Vector3{1, 2, 0}));
    Engine::Input::QueueFingerMove(0, ScreenPointOf(-0.5f, 1.5f));
    Frame();
    EXPECT_EQ(input->WorldMousePosition(), (Engine::Vector3{-0.5f, 1.5f, 0}));

    // Without a main camera x and y keep their last values.
    Engine::DestroyImmediate(*camera);
    Engine::Input::QueueFingerMove(0, ScreenPointOf(3, 3));
    Frame();
    EXPECT_TRUE(input->IsClick());
    EXPECT_EQ(input->WorldMousePosition(), (Engine::Vector3{-0.5f, 1.5f, 0}));
}

TEST_F(PlayerInputTest, WithoutAnEventSystemIsClickKeepsItsValue)
{
    Engine::Input::QueueFingerDown(0, OnBoard);
    Frame();
    ASSERT_TRUE(input->IsClick());
    eventSystem->SetEnabled(false);
    ASSERT_EQ(Engine::EventSystem::Current(), nullptr);
    Engine::Input::QueueFingerUp(0, OnBoard);
    Run(3);
    EXPECT_TRUE(input->IsClick()) << "the release is not seen";

    // Switched on again, it takes the next release to clear it.
    eventSystem->SetEnabled(true);
    Frame();
    EXPECT_TRUE(input->IsClick());
    Engine::Input::QueueFingerDown(0, OnBoard);
    Frame();
    Engine::Input::QueueFingerUp(0, OnBoard);
    Frame();
    EXPECT_FALSE(input->IsClick());
}

TEST_F(PlayerInputTest, TheBackKeyQuitsAtOnceOnAndroidOnly)
{
    Engine::Application::SetPlatform(Engine::RuntimePlatform::LinuxPlayer);
    Engine::Input::QueueKeyPress(Engine::KeyCode::Escape);
    Run(2);
    EXPECT_FALSE(Engine::Application::IsQuitRequested());

    Engine::Application::SetPlatform(Engine::RuntimePlatform::Android);
    Engine::Input::PlayScript(Engine::InputScript::Parse(R"([{"frame": 1, "type": "back"}])"));
    Frame();
    EXPECT_FALSE(Engine::Application::IsQuitRequested());
    Frame();
    EXPECT_TRUE(Engine::Application::IsQuitRequested());
}

TEST_F(PlayerInputTest, TemplatesNameTheComponent)
{
    GamePlay::RegisterInputComponentTypes();
    GamePlay::RegisterInputComponentTypes();
    const Engine::ComponentTypeInfo* type = Engine::ComponentRegistry::Find("PlayerInput");
    ASSERT_NE(type, nullptr);
    auto made = type->Create();
    EXPECT_NE(dynamic_cast<GamePlay::IInputProcess*>(made.get()), nullptr);
}

TEST_F(PlayerInputTest, TheWaitsEndWithTheComponent)
{
    const std::size_t framesAtStart = Engine::LiveTaskFrameCount();
    Engine::Input::QueueFingerDown(0, OnBoard);
    Run(3);
    ASSERT_EQ(Engine::LiveTaskFrameCount(), framesAtStart + 3) << "one 0.1 s wait per frame of the press";
    Engine::DestroyImmediate(input->gameObject());
    input = nullptr;
    // The pending waits are dropped at the next frame, long before their 0.1 s are up, never touching the
    // destroyed component.
    Frame();
    EXPECT_EQ(Engine::LiveTaskFrameCount(), framesAtStart);
    for (int i = 0; i < 10; ++i) {
        Frame();
    }
}

} // namespace
