/*
 * Checks that the arrow of the tutorial reacts only to the boy, and only once it has been
 * injected. The fixture builds the arrow as a trigger circle with the checkpoint component, and
 * each test then drives a tagged walker onto it through real physics steps. Signal recorders on
 * the model's bus and the arrow's active state show the result. The checkpoint starts without its
 * services, so a test chooses when to call Init.
 */
#include "game/gameplay/tutorial/CheckPointTutorial.h"

#include "engine/async/FrameLoop.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "game/model/signals/PlayerStopSignal.h"
#include "game/model/signals/ShowNextTutorialSignal.h"
#include "tests/support/DiSignalRecorder.h"
#include "tests/support/GameModelSupport.h"

#include <gtest/gtest.h>

namespace {

// The arrow's trigger at the origin and a walker (a dynamic body) that steps onto it.
class CheckPointTutorialTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Engine::SceneManager::Reset();
        Engine::Physics2D::ResetSettings();
        // Gravity would otherwise pull the dynamic walker away from the positions the test gives
        // it.
        Engine::Physics2D::SetGravity({0, 0});
        Engine::FrameLoop::Main().Reset();
        model.Start();
        Engine::GameObject& arrowObject = Engine::GameObject::Create("arrow_tut");
        auto& trigger = arrowObject.AddComponent<Engine::CircleCollider2D>();
        trigger.SetRadius(0.3f);
        trigger.SetIsTrigger(true);
        checkpoint = &arrowObject.AddComponent<Tutorial::CheckPointTutorial>();
        arrow = arrowObject;
    }
    void TearDown() override
    {
        Engine::SceneManager::Reset();
        Engine::Physics2D::ResetSettings();
        model.Dispose();
    }

    // Starts the walker outside the trigger, then moves it to the centre. The radii sum to 0.3 +
    // 0.2 = 0.5, so at x = -2 the two do not touch, and at the origin they overlap.
    void WalkOn(const std::string& tag)
    {
        Engine::GameObject& walker = Engine::GameObject::Create("Walker");
        walker.SetTag(tag);
        walker.transform().SetPosition({-2, 0, 0});
        walker.AddComponent<Engine::Rigidbody2D>();
        walker.AddComponent<Engine::CircleCollider2D>().SetRadius(0.2f);
        // A physics step must see the two apart first, so that the move afterwards counts as a new
        // contact.
        Engine::FrameLoop::Main().RunFrames(1, 0.02);
        walker.transform().SetPosition({0, 0, 0});
        Engine::FrameLoop::Main().RunFrames(3, 0.02);
    }

    GameTesting::GameModel model;
    Engine::Handle<Engine::GameObject> arrow;
    Tutorial::CheckPointTutorial* checkpoint = nullptr;
};

TEST_F(CheckPointTutorialTest, TheBoyReachingTheArrowHidesItShowsTheSecondHintAndStopsHim)
{
    checkpoint->Init(model.misc, model.bus);
    Engine::Testing::SignalRecorder<Signals::ShowNextTutorialSignal> next(*model.bus);
    Engine::Testing::SignalRecorder<Signals::PlayerStopSignal> stops(*model.bus);
    WalkOn(model.misc->PlayerTag);
    EXPECT_FALSE(arrow->ActiveSelf());
    EXPECT_EQ(next.Count(), 1u);
    EXPECT_EQ(stops.Count(), 1u);
}

// Another object on the arrow, or any contact before the arrow's injection, changes nothing.
TEST_F(CheckPointTutorialTest, OnlyTheBoyTriggersAnInjectedArrow)
{
    Engine::Testing::SignalRecorder<Signals::ShowNextTutorialSignal> next(*model.bus);
    WalkOn(model.misc->PlayerTag);
    // The first walker is still standing on the arrow here, so Init must not make up for the
    // contact that came before it.
    checkpoint->Init(model.misc, model.bus);
    WalkOn("Box");
    EXPECT_TRUE(arrow->ActiveSelf());
    EXPECT_EQ(next.Count(), 0u);
}

} // namespace
