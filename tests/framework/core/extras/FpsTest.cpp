/*
 * Steps the frame loop to check a frame time display that smooths the frame time, writes it to a
 * label and turns its own object off when it starts. The formatting and layout helpers are also
 * called directly, without a component.
 */
#include "framework/core/extras/Fps.h"

#include "engine/async/FrameLoop.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

using namespace Kelvane::Scripts::Utilities;

namespace {
class FpsTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::SceneManager::Reset(); }
    void TearDown() override { Engine::SceneManager::Reset(); }
};
} // namespace

TEST_F(FpsTest, SwitchesItselfOffWhenItStarts)
{
    Engine::GameObject& object = Engine::GameObject::Create("Fps");
    Fps& fps = object.AddComponent<Fps>();
    // The first frame runs the component's start, which deactivates the object.
    Engine::FrameLoop::Main().Step(1.0 / 60.0);
    EXPECT_FALSE(object.ActiveSelf());
    ASSERT_NE(fps.Label(), nullptr);
    EXPECT_FALSE(fps.Label()->gameObject().ActiveInHierarchy()) << "the label goes with it";
}

TEST_F(FpsTest, ASteadyFrameTimeConvergesAndIsShownInMillisecondsAndFrames)
{
    Engine::GameObject& object = Engine::GameObject::Create("Fps");
    Fps& fps = object.AddComponent<Fps>();
    // Keep it running past Start to watch the smoothing.
    for (int i = 0; i < 200; ++i) {
        Engine::FrameLoop::Main().Step(0.02);
        // Each frame needs this again, as an inactive object gets no more updates.
        object.SetActive(true);
    }
    EXPECT_NEAR(fps.DeltaTime(), 0.020f, 1e-5f);
    // 0.02 s is 20 ms, and 1 / 0.02 gives 50 frames.
    EXPECT_EQ(fps.Text(), "20.0 ms (50 fps)");
    EXPECT_EQ(fps.Label()->GetText(), "20.0 ms (50 fps)");
    EXPECT_EQ(fps.Label()->GetColor(), Engine::Color(1, 0, 0, 1));
    EXPECT_EQ(fps.Label()->FontSize(), 38);
    EXPECT_EQ(Fps::FormatText(0.0166666f), "16.7 ms (60 fps)");
}

TEST_F(FpsTest, TheLabelSpansTheTopOfTheScreen)
{
    EXPECT_EQ(Fps::FontSize(1920), 38);
    // The height is the font size for the same screen, and the width is the full 1080.
    const Engine::Rect rect = Fps::LabelRect(1080, 1920);
    EXPECT_EQ(rect, (Engine::Rect{0, 0, 1080, 38}));
}
