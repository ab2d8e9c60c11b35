/*
 * Feeds finger events into the input queue, steps frames and collects the swipes that the manager
 * reports. A gesture is measured from where the finger went down, compared with a minimum length
 * in centimetres and then matched to a direction. The detection event and the last direction are
 * shared static state, so the fixture resets them around each test.
 */
#include "framework/core/extras/SwipeManager.h"

#include "engine/async/FrameLoop.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "framework/core/extras/CardinalDirection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace Kelvane::Scripts::Utilities;

namespace {

class SwipeManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Engine::SceneManager::Reset();
        Engine::Input::ResetForTests();
        SwipeManager::ResetSharedState();
        // Created after the resets, so neither the scene nor the shared state is wiped under the
        // new manager.
        manager = &Engine::GameObject::Create("Swipe").AddComponent<SwipeManager>();
        connection =
            SwipeManager::AddSwipeDetected([this](Swipe swipe, Engine::Vector2) { detected.push_back(swipe); });
    }
    void TearDown() override
    {
        // The handler captures the fixture, so it is disconnected first, while `detected` still
        // exists.
        connection.Reset();
        SwipeManager::ResetSharedState();
        Engine::Input::ResetForTests();
        Engine::SceneManager::Reset();
    }

    // A finger from `from` by `delta` (screen pixels, y up), one frame down and one frame up.
    void Gesture(Engine::Vector2 from, Engine::Vector2 delta)
    {
        // Input positions have y growing downwards, so the start is mirrored and the delta's y is
        // subtracted: a delta of {0, 40} ends 40 lower in input y and counts as up.
        const Engine::Vector2 start{from.x, Engine::Input::LogicalHeight - from.y};
        const Engine::Vector2 end{start.x + delta.x, start.y - delta.y};
        Engine::Input::QueueFingerDown(0, start);
        Engine::FrameLoop::Main().Step(1.0 / 60.0);
        Engine::Input::QueueFingerUp(0, end);
        Engine::FrameLoop::Main().Step(1.0 / 60.0);
        // An idle frame after the finger lifts keeps one gesture apart from the next.
        Engine::FrameLoop::Main().Step(1.0 / 60.0);
    }

    SwipeManager* manager = nullptr;
    SwipeManager::SwipeDetected::Connection connection;
    std::vector<Swipe> detected;
};

} // namespace

TEST_F(SwipeManagerTest, ASwipeOfExactlyTheMinimumLengthCountsAndAShorterOneDoesNot)
{
    EXPECT_FLOAT_EQ(SwipeManager::Dpcm(), 72.0f / 2.54f);
    const Engine::Vector2 delta{0, 40};
    // 40 pixels at about 28.35 pixels per centimetre make about 1.41 cm. The limit is taken from
    // the gesture itself, so the two are meant to be equal, which tests that the limit is
    // inclusive.
    manager->minSwipeLength = delta.Magnitude() / SwipeManager::Dpcm();
    Gesture({500, 500}, delta);
    EXPECT_EQ(detected, (std::vector<Swipe>{Swipe::Up}));

    detected.clear();
    Gesture({500, 500}, {0, 39});
    EXPECT_TRUE(detected.empty());
    // The shared direction goes back to None too; the Up of the first gesture does not linger.
    EXPECT_EQ(SwipeManager::SwipeDirection(), Swipe::None);
}

TEST_F(SwipeManagerTest, DirectionsFollowTheTableOrderInFourAndEightDirectionModes)
{
    struct Case {
        Engine::Vector2 delta;
        bool eight;
        Swipe expected;
    };
    // The same diagonal appears in both modes: with four directions it has to settle for one of
    // its neighbours, with eight it has its own entry.
    const Case cases[] = {
        {{100, 100}, false, Swipe::Up}, // 45 degrees: Up is the first match
        {{100, 100}, true, Swipe::UpRight}, {{-100, 0}, false, Swipe::Left},
        {{0, -100}, true, Swipe::Down},     {{-100, -100}, true, Swipe::DownLeft},
    };
    for (const Case& c : cases) {
        manager->useEightDirections = c.eight;
        detected.clear();
        Gesture({500, 900}, c.delta);
        ASSERT_EQ(detected.size(), 1u);
        EXPECT_EQ(detected[0], c.expected) << c.delta.x << "," << c.delta.y << " eight=" << c.eight;
    }
    // A touch that has hardly moved has no usable direction, so no table entry is picked.
    EXPECT_EQ(SwipeManager::GetSwipeDirByTouch({0.000001f, 0}), Swipe::None);
}

TEST_F(SwipeManagerTest, TriggeringAtTheMinimumLengthMeasuresWhereTheFingerIsNow)
{
    manager->triggerSwipeAtMinLength = true;
    const Engine::Vector2 start{500, 1000};
    Engine::Input::QueueFingerDown(0, start);
    Engine::FrameLoop::Main().Step(1.0 / 60.0);
    // The finger is still down. In the default mode this move alone would report nothing.
    Engine::Input::QueueFingerMove(0, {start.x + 100, start.y});
    Engine::FrameLoop::Main().Step(1.0 / 60.0);
    EXPECT_EQ(detected, (std::vector<Swipe>{Swipe::Right})) << "detected before the finger lifts";
    Engine::Input::QueueFingerUp(0, {start.x + 100, start.y});
    Engine::FrameLoop::Main().Step(1.0 / 60.0);
    // Lifting the finger after an early trigger must not report the same gesture again.
    EXPECT_EQ(detected.size(), 1u) << "one gesture, one swipe";
}
