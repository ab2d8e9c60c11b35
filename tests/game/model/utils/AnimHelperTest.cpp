/*
 * Checks how AnimHelper decides between starting an animation and leaving the current one alone.
 * Each test sends names through ShowAnim, then compares the helper's memory, LastID, with what
 * track 0 of the skeleton really plays. The frame loop is stepped by hand, so animation time moves
 * only when a test asks for it.
 */
#include "game/model/utils/AnimHelper.h"

#include "engine/anim/SkeletonAnimation.h"
#include "engine/async/FrameLoop.h"
#include "engine/core/Exceptions.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

std::string Assets()
{
    // Without the variable the path is relative to the working directory.
    const char* env = std::getenv("LANTERNFALL_ASSETS");
    return env != nullptr ? env : "assets";
}

// A thorn skeleton (Up and Down, four frames each) driven through an AnimHelper on the same object.
class AnimHelperTest : public ::testing::Test {
protected:
    // The skeleton data is loaded once and shared by the tests; each test gets its own object,
    // skeleton component and helper in SetUp.
    static void SetUpTestSuite()
    {
        auto gameplay = Engine::SpriteAtlas::LoadFile(Assets() + "/art/gameplay.json");
        // The lambda holds the atlas by value, which keeps it alive while sprites are looked up.
        // The name is what follows the first slash: "a/b" gives "b". With no slash, `find` gives
        // npos, npos + 1 wraps to 0 and the whole text is used.
        thorn = Engine::SkeletonData::LoadFile(Assets() + "/anim/thorn.json", [gameplay](const std::string& ref) {
            return gameplay->GetSprite(ref.substr(ref.find('/') + 1));
        });
    }
    void SetUp() override
    {
        Engine::SceneManager::Reset();
        Engine::FrameLoop::Main().Reset();
        Engine::GameObject& object = Engine::GameObject::Create("Thorn");
        skeleton = &object.AddComponent<Engine::SkeletonAnimation>();
        skeleton->SetSkeletonDataAsset(thorn);
        skeleton->Initialize();
        helper = &object.AddComponent<Utils::AnimHelper>();
        helper->SetSkeletonAnimation(skeleton);
    }
    void TearDown() override { Engine::SceneManager::Reset(); }

    // Null when the track is empty, as after ResetState.
    Engine::TrackEntry* Playing() const { return skeleton->State().GetCurrent(0); }

    static inline std::shared_ptr<Engine::SkeletonData> thorn;
    Engine::SkeletonAnimation* skeleton = nullptr;
    Utils::AnimHelper* helper = nullptr;
};

// Asked every frame for what already plays, it does not restart it, whatever the loop flag says.
TEST_F(AnimHelperTest, AskingAgainForTheAnimationItStartedLastDoesNotRestartIt)
{
    EXPECT_FALSE(helper->LastID().has_value()) << "nothing started yet";
    helper->ShowAnim("Up", true);
    Engine::TrackEntry* first = Playing();
    ASSERT_NE(first, nullptr);
    // Three frames of 0.05 s move the track time off zero, so a restart would be visible below.
    Engine::FrameLoop::Main().RunFrames(3, 0.05);
    const double time = first->TrackTime();
    ASSERT_GT(time, 0);

    helper->ShowAnim("Up", true);
    helper->ShowAnim("Up", false);
    EXPECT_EQ(Playing(), first);
    // No frame has run since `time` was read, so exact equality is right here.
    EXPECT_EQ(Playing()->TrackTime(), time) << "not restarted";
    EXPECT_TRUE(Playing()->Loop()) << "the loop flag of a repeated request is not compared";

    helper->ShowAnim("Down", false);
    EXPECT_EQ(Playing()->AnimationName(), "Down");
    EXPECT_FALSE(Playing()->Loop());
    EXPECT_EQ(helper->LastID(), "Down");
}

TEST_F(AnimHelperTest, ResetClearsTheTracksSoTheSameNamePlaysAgain)
{
    helper->ShowAnim("Up", false);
    helper->ResetState();
    EXPECT_EQ(Playing(), nullptr);
    // After a reset the last id is an empty string, while before the first ShowAnim it has no
    // value at all.
    EXPECT_EQ(helper->LastID(), "");
    helper->ShowAnim("Up", false);
    ASSERT_NE(Playing(), nullptr);
    EXPECT_EQ(Playing()->AnimationName(), "Up");
}

// An unknown name fails in the skeleton and is not remembered, so the request is not taken as playing.
TEST_F(AnimHelperTest, AnUnknownAnimationIsNotRememberedAsStarted)
{
    helper->ShowAnim("Up", true);
    EXPECT_THROW(helper->ShowAnim("Spin", true), Engine::ArgumentException);
    EXPECT_EQ(helper->LastID(), "Up");
    EXPECT_EQ(Playing()->AnimationName(), "Up");
}

} // namespace
