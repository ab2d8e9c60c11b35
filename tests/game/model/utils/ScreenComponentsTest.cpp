// The components that fit pictures and lists to the screen: the background stretch and the level-list glide.
#include "game/model/utils/ScrollRectToPosition.h"
#include "game/model/utils/SpriteStretch.h"

#include "engine/async/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/model/signals/ScrollLevelScreenSignal.h"
#include "game/model/signals/StopScrollingBecauseUserTouchSignal.h"

#include <gtest/gtest.h>

namespace {

// Scenes and the main frame loop are process-wide, so each test starts from a reset of both.
// Whatever a failed test left behind, an object or a frame callback, can't reach the next one.
class ScreenComponentsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Engine::SceneManager::Reset();
        Engine::FrameLoop::Main().Reset();
    }
    // Destroys the test's objects while what they refer to still exists; members of a derived
    // fixture, such as the signal bus, go after this.
    void TearDown() override { Engine::SceneManager::Reset(); }

    static void Frames(int count, double dt) { Engine::FrameLoop::Main().RunFrames(count, dt); }
};

// --- SpriteStretch

// A camera of orthographic size 4 on the 1080 x 1920 screen sees 4.5 x 8 units; a 2 x 1 sprite scaled by
// (2.25, 8) covers it, and stretching again changes nothing.
TEST_F(ScreenComponentsTest, TheBackgroundIsScaledToCoverTheCameraViewAndStaysSoWhenStretchedAgain)
{
    Engine::GameObject& cameraObject = Engine::GameObject::Create("Main Camera");
    // The warning in the next test names a missing main camera, so the tag has to be in place
    // before the background is enabled.
    cameraObject.SetTag(Engine::Camera::MainCameraTag);
    cameraObject.transform().SetPosition({0, 0, -10});
    cameraObject.AddComponent<Engine::Camera>().SetOrthographicSize(4);

    Engine::GameObject& background = Engine::GameObject::Create("Background");
    // Kept inactive while it is put together: the stretch runs on enabling and needs the sprite by
    // then.
    background.SetActive(false);
    // 256 x 128 pixels at 128 pixels per unit make a sprite of 2 x 1 units, hence 4.5 / 2 = 2.25
    // across and 8 / 1 = 8 up. The two axes are scaled separately, so the picture's proportions
    // are not kept.
    background.AddComponent<Engine::SpriteRenderer>().SetSprite(std::make_shared<Engine::Sprite>(
        "BG", nullptr, Engine::Rect{0, 0, 256, 128}, Engine::Vector2{0.5f, 0.5f}, 128));
    auto& stretch = background.AddComponent<Utils::SpriteStretch>();
    background.SetActive(true);
    EXPECT_EQ(background.transform().LocalScale(), Engine::Vector3(2.25f, 8, 1)) << "stretched when enabled";

    // A factor taken from the already scaled size and set as the scale would give 1 here, and one
    // multiplied onto the old scale would grow. The result must depend on the sprite's own size.
    stretch.Stretch();
    EXPECT_EQ(background.transform().LocalScale(), Engine::Vector3(2.25f, 8, 1));
    const Engine::Rect bounds = background.GetComponent<Engine::SpriteRenderer>()->Bounds();
    EXPECT_FLOAT_EQ(bounds.width, 4.5f);
    EXPECT_FLOAT_EQ(bounds.height, 8.0f);
}

TEST_F(ScreenComponentsTest, WithoutAMainCameraTheBackgroundKeepsItsScaleAndAWarningSaysWhy)
{
    // Captures from before the component exists, because the stretch can run on enabling as well
    // as by the explicit call.
    Engine::LogCapture log;
    Engine::GameObject& background = Engine::GameObject::Create("Background");
    background.AddComponent<Engine::SpriteRenderer>().SetSprite(
        std::make_shared<Engine::Sprite>("BG", nullptr, Engine::Rect{0, 0, 128, 128}));
    background.AddComponent<Utils::SpriteStretch>().Stretch();
    EXPECT_EQ(background.transform().LocalScale(), Engine::Vector3(1, 1, 1));
    EXPECT_TRUE(log.Contains("no main camera"));
}

// --- ScrollRectToPosition

// A list 400 high (one page) over content 1000 high, gliding its content; the list answers the project bus.
class LevelListGlideTest : public ScreenComponentsTest {
protected:
    void SetUp() override
    {
        // The base reset comes first; run later, it would wipe the list and the frame loop's
        // registrations made below.
        ScreenComponentsTest::SetUp();
        bus->DeclareSignal<Signals::ScrollLevelScreenSignal>();
        bus->DeclareSignal<Signals::StopScrollingBecauseUserTouchSignal>();
        Engine::GameObject& listObject = Engine::GameObject::Create<Engine::RectTransform>("LevelList");
        // The height of 400 is the page length: page n has its target at n x 400, up to the
        // content's height.
        Engine::RectTransform::Of(listObject)->SetSizeDelta({200, 400});
        Engine::GameObject& contentObject =
            Engine::GameObject::Create<Engine::RectTransform>("Content", &listObject.transform());
        content = Engine::RectTransform::Of(contentObject);
        content->SetSizeDelta({200, 1000});
        scroll = &listObject.AddComponent<Engine::ScrollRect>();
        scroll->SetContent(content);
        // The list must not pull the content back by itself. Over a page of 400 the content of
        // 1000 has a normal range of 600, and a target of 1000 lies beyond it.
        scroll->SetMovementType(Engine::ScrollMovementType::Unrestricted);
        glide = &listObject.AddComponent<Utils::ScrollRectToPosition>();
        glide->Init(bus);
        // Init hands over the bus, but the glide subscribes in Start, which needs a frame. Without
        // this one a page signal would find no listener.
        Frames(1, 1.0 / 60); // Start: the subscriptions
        list = listObject;
    }

    void Page(int page) { bus->Fire(Signals::ScrollLevelScreenSignal{page}); }

    // Shared with the glide and held by the fixture too, so it outlives the list.
    std::shared_ptr<Engine::SignalBus> bus = std::make_shared<Engine::SignalBus>();
    Engine::Handle<Engine::GameObject> list;
    // These three are borrowed from the scene and dangle once the list is destroyed; a test that
    // destroys it may use the bus afterwards, but not these.
    Engine::RectTransform* content = nullptr;
    Engine::ScrollRect* scroll = nullptr;
    Utils::ScrollRectToPosition* glide = nullptr;
};

TEST_F(LevelListGlideTest, APageSignalGlidesTheContentThereAndLandsExactly)
{
    // Gives the list some movement of its own, so that the zero velocity at the end proves it was
    // stopped.
    scroll->SetVelocity({0, 50});
    Page(1);
    // The target is set inside the signal call, before a frame has run.
    EXPECT_EQ(glide->Target(), Engine::Vector2(0, 400));
    Frames(1, 1.0 / 60);
    EXPECT_NEAR(content->AnchoredPosition().y, 400.0 / 6, 1.0) << "a sixth of the way in a 1/60 s frame";
    // The limit of 200 frames turns a glide that fails to end into a failed check instead of an
    // endless loop.
    for (int i = 0; i < 200 && glide->IsGliding(); ++i) {
        Frames(1, 1.0 / 60);
    }
    EXPECT_FALSE(glide->IsGliding());
    EXPECT_EQ(content->AnchoredPosition(), Engine::Vector2(0, 400));
    EXPECT_EQ(scroll->Velocity(), Engine::Vector2(0, 0)) << "the list's own movement stops on arrival";
}

// The glide goes no further than the content's height, and a frame longer than 0.1 s arrives at once.
TEST_F(LevelListGlideTest, APageBeyondTheContentGlidesToItsHeightAndALongFrameArrivesAtOnce)
{
    // Page 7 would be 7 x 400 = 2800, which is cut to the content's height of 1000.
    Page(7);
    EXPECT_EQ(glide->Target(), Engine::Vector2(0, 1000));
    Frames(1, 0.2);
    EXPECT_FALSE(glide->IsGliding());
    EXPECT_EQ(content->AnchoredPosition(), Engine::Vector2(0, 1000));
}

TEST_F(LevelListGlideTest, ATouchStopsTheGlideWhereTheContentIs)
{
    Page(2);
    // Two frames leave the content between its start and the target of 800, so a stop can be told
    // from an arrival.
    Frames(2, 1.0 / 60);
    bus->Fire<Signals::StopScrollingBecauseUserTouchSignal>();
    // Read after the touch signal: the five frames that follow must not move the content from
    // here.
    const Engine::Vector2 stopped = content->AnchoredPosition();
    Frames(5, 1.0 / 60);
    EXPECT_FALSE(glide->IsGliding());
    EXPECT_EQ(content->AnchoredPosition(), stopped);
}

// The list goes with its scene; the bus lives on and its page signals reach nothing of it.
TEST_F(LevelListGlideTest, ADestroyedListNoLongerAnswersThePageSignals)
{
    // Shows that the list was subscribed to begin with; otherwise the zero counts below would
    // prove nothing.
    EXPECT_EQ(bus->SubscriberCount<Signals::ScrollLevelScreenSignal>(), 1u);
    // Destruction is deferred, so the first page signal meets a list that is marked for
    // destruction but not yet gone, and the second comes after its removal. Neither may fail.
    Engine::Destroy(list.Get());
    Page(1);
    Engine::RunDeferredDestruction();
    Page(2);
    bus->Fire<Signals::StopScrollingBecauseUserTouchSignal>();
    EXPECT_EQ(bus->SubscriberCount<Signals::ScrollLevelScreenSignal>(), 0u);
    EXPECT_EQ(bus->SubscriberCount<Signals::StopScrollingBecauseUserTouchSignal>(), 0u);
}

} // namespace
