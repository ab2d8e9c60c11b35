/*
 * Checks how a line is drawn behind a moving target while its hint is visible. The fixture builds
 * an inactive hint with a hand and a line under it, and the test activates the hint, moves the
 * hand and runs frames. Activation clears the old points, the next frame places the first one at
 * the hand, and later frames add points as the hand travels.
 */
#include "game/gameplay/tutorial/LineTrackTimeline.h"

#include "engine/async/FrameLoop.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/AsyncTestSupport.h"

namespace {

// A hand moved along x and a line tracing it every 0.1 units.
class LineTrackTimelineTest : public AsyncTesting::AsyncTest {
protected:
    void SetUp() override
    {
        AsyncTest::SetUp();
        Engine::SceneManager::Reset();
        Engine::GameObject& hint = Engine::GameObject::Create("level_1");
        // Hidden before the children are added, so the timeline first becomes active when the test
        // shows the hint.
        hint.SetActive(false);
        hand = &Engine::GameObject::Create("Hand", &hint.transform());
        hand->transform().SetPosition({-1, 0, 0});
        Engine::GameObject& lineObject = Engine::GameObject::Create("Line", &hint.transform());
        line = &lineObject.AddComponent<Engine::LineRenderer>();
        // Leftover points far from the hand, so a line that was not cleared would be noticed.
        line->SetPositions(std::vector<Engine::Vector3>{{5, 5, 0}, {6, 6, 0}, {7, 7, 0}});
        auto& track = lineObject.AddComponent<Tutorial::LineTrackTimeline>();
        track.spacePoint = 0.1f;
        track.target = &hand->transform();
        track.line = line;
        root = hint;
    }
    void TearDown() override
    {
        Engine::SceneManager::Reset();
        AsyncTest::TearDown();
    }

    // Moves the hand by `dx` every frame.
    void Move(float dx, int frames)
    {
        for (int i = 0; i < frames; ++i) {
            hand->transform().SetPosition(hand->transform().Position() + Engine::Vector3(dx, 0, 0));
            Step();
        }
    }

    Engine::Handle<Engine::GameObject> root;
    Engine::GameObject* hand = nullptr;
    Engine::LineRenderer* line = nullptr;
};

TEST_F(LineTrackTimelineTest, TheLineStartsAtTheHandAndGainsAPointForEveryStepOfSpacePoint)
{
    root->SetActive(true);
    EXPECT_EQ(line->PositionCount(), 1) << "the old drawing goes when the hint appears";
    Step();
    ASSERT_EQ(line->PositionCount(), 1);
    EXPECT_EQ(line->GetPosition(0), Engine::Vector3(-1, 0, 0));

    // Each move covers 0.04, so the distance since the last point reads 0.04, 0.08, 0.12 and only
    // then passes 0.1. Ten moves give points at 0.12, 0.24 and 0.36, plus the starting one, and
    // the last 0.04 adds none.
    Move(0.04f, 10);
    EXPECT_EQ(line->PositionCount(), 4) << "a point at 0.12, 0.24 and 0.36 of the way";
    EXPECT_NEAR(line->GetPosition(3).x, -1 + 0.36f, 1e-4);

    // Shown again (the pool gives the hint out again, or its timeline starts a new pass): a fresh line.
    root->SetActive(false);
    // Moved while hidden, so the new first point proves that the start is read again.
    hand->transform().SetPosition({0, 0, 0});
    root->SetActive(true);
    Step();
    ASSERT_EQ(line->PositionCount(), 1);
    EXPECT_EQ(line->GetPosition(0), Engine::Vector3(0, 0, 0));
}

} // namespace
