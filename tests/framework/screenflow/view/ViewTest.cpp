/*
 * Exercises a screen view's life in simulated frames: opening, closing, hiding and being
 * destroyed. The tests build a view from a JSON template, start Open or Close, and step frames
 * until the returned task ends. On the way they read two things a transition changes: the view's
 * own CanvasGroup, which holds visibility and raycast blocking, and the single EventSystem, which
 * is switched off while a locking transition plays. Component types and the timeline resolver are
 * global, so they have to be set up before a template is instantiated and are reset between tests.
 */
#include "framework/screenflow/view/BaseView.h"
#include "framework/screenflow/view/UIScreenTransition.h"

#include "engine/core/Log.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/timeline/PlayableDirector.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ViewTemplate.h"
#include "tests/support/AsyncTestSupport.h"
#include "tests/support/ScreenFlowTestSupport.h"

using namespace ScreenFlowTests;
using Kelvane::Scripts::ScreenFlow::BaseScreen::View::BaseView;
using Kelvane::Scripts::Utilities::UIStuff::UIScreenTransition;

namespace {

class ViewTest : public AsyncTesting::AsyncTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up first and torn down last, so the scene and timeline clean-up
        // in TearDown still runs inside it.
        AsyncTest::SetUp();
        Engine::SceneManager::Reset();
        Engine::RegisterUIComponents();
        Engine::RegisterTimelineComponents();
        Managers::RegisterScreenFlowComponentTypes();
        TestScreenView::RegisterType();
        Engine::TimelineResolver::Set(&TestTimeline);
        events = &Engine::GameObject::Create("EventSystem").AddComponent<Engine::EventSystem>();
    }
    void TearDown() override
    {
        Engine::SceneManager::Reset();
        Engine::TimelineResolver::Clear();
        AsyncTest::TearDown();
    }

    // Parses the template, instantiates it and hands back the view on the new object. The lookup
    // is dereferenced unchecked, so the JSON must list a component derived from BaseView.
    BaseView& Make(const std::string& json)
    {
        auto original = Engine::ViewTemplate::Parse(json, "view.json");
        return *Engine::Instantiate(*original).GetComponent<BaseView>();
    }
    BaseView& MakeScreen(const std::string& name = "Home") { return Make(ViewTemplate(name, "TestScreenView", false)); }
    static Engine::CanvasGroup& Group(BaseView& view) { return *view.GetComponent<Engine::CanvasGroup>(); }
    // Frames until the transitions of the test timelines have surely ended.
    void Settle() { Step(static_cast<int>(IntroSeconds * 60) + 3); }

    Engine::EventSystem* events = nullptr;
};

} // namespace

TEST_F(ViewTest, AViewTakesTouchesOnlyWhileItIsFullyShown)
{
    BaseView& view = MakeScreen();
    EXPECT_TRUE(view.IsReadyToUse());
    EXPECT_EQ(Group(view).Alpha(), 0);
    EXPECT_FALSE(Group(view).BlocksRaycasts());
    // This local list hides the fixture's event system of the same name, which is why the test
    // writes this->events for the latter.
    std::vector<std::string> events;
    auto opened = view.ViewDidOpen().Subscribe([&] { events.push_back("opened"); });
    auto closed = view.ViewDidClose().Subscribe([&] { events.push_back("closed"); });
    Engine::LogCapture log;

    Engine::Task<void> open = view.Open();
    EXPECT_TRUE(Group(view).BlocksRaycasts()) << "shown and interactive before the intro plays";
    EXPECT_FALSE(this->events->Enabled()) << "no UI input while the intro plays";
    EXPECT_FALSE(open.IsCompleted());
    Settle();
    EXPECT_TRUE(open.IsSucceeded());
    EXPECT_TRUE(this->events->Enabled());
    EXPECT_EQ(Group(view).Alpha(), 1);
    EXPECT_TRUE(log.Contains("open screen view Home"));

    Engine::Task<void> close = view.Close();
    EXPECT_FALSE(this->events->Enabled());
    EXPECT_TRUE(Group(view).BlocksRaycasts()) << "it stays shown while the outro plays";
    Settle();
    EXPECT_TRUE(close.IsSucceeded());
    EXPECT_TRUE(log.Contains("Close screen view Home"));
    EXPECT_EQ(Group(view).Alpha(), 0);
    EXPECT_FALSE(Group(view).BlocksRaycasts());
    EXPECT_EQ(events, (std::vector<std::string>{"opened", "closed"}));

    // Hide takes effect at once although the intro is still running. The final Settle lets that
    // forgotten transition finish before the fixture is torn down.
    view.Open().Forget();
    view.Hide();
    EXPECT_EQ(Group(view).Alpha(), 0);
    EXPECT_FALSE(Group(view).BlocksRaycasts());
    Settle();
}

TEST_F(ViewTest, ACloseDuringTheIntroEndsAtOnceWithoutItsOutro)
{
    BaseView& view = MakeScreen();
    Engine::Task<void> open = view.Open();
    // Two frames leave the intro unfinished, which is the state this test is about.
    Step(2);
    int closes = 0;
    auto closed = view.ViewDidClose().Subscribe([&] { ++closes; });
    // The task is already complete when Close returns, with no frame stepped in between, and the
    // close event has been raised by then.
    Engine::Task<void> close = view.Close();
    EXPECT_TRUE(close.IsSucceeded()) << "the outro is not played";
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(Group(view).BlocksRaycasts());
    EXPECT_FALSE(events->Enabled()) << "the intro still plays";
    Settle();
    EXPECT_TRUE(open.IsSucceeded());
    EXPECT_TRUE(events->Enabled()) << "the intro's end gives input back";
}

TEST_F(ViewTest, TheInputLockIsOneSwitchForTheWholeInterface)
{
    BaseView& screen = MakeScreen("Screen");
    BaseView& popup = Make(ViewTemplate("Popup", "TestScreenView", false));
    // A fade of 0.5 s needs 30 frames. It replaces the popup's intro only, so the two views opened
    // together end at different times and the shared input switch can be observed between the two
    // ends.
    auto slow = Engine::TimelineAsset::Parse(
        R"({"tracks": [{"type": "AlphaTrack", "name": "Fade", "clips": [{"name": "F", "start": 0, "duration": 0.5, "params": {"from": 0, "to": 1}}]}]})",
        "slow");
    popup.GetComponent<UIScreenTransition>()->IntroAnimation()->SetPlayableAsset(slow);
    Engine::Task<void> first = screen.Open();
    Engine::Task<void> second = popup.Open();
    Settle();
    EXPECT_TRUE(first.IsSucceeded());
    EXPECT_FALSE(second.IsCompleted());
    EXPECT_TRUE(events->Enabled()) << "the first transition to end turns input on, the other one still plays";
    // Another 30 frames cover the whole 0.5 s by themselves, however many Settle has already used.
    Step(30);
    EXPECT_TRUE(second.IsSucceeded());

    // Without the lock, or without an event system, nothing is switched.
    BaseView& unlocked = MakeScreen("Unlocked");
    unlocked.GetComponent<UIScreenTransition>()->SetLockInput(false);
    unlocked.Open().Forget();
    EXPECT_TRUE(events->Enabled());
    Settle();
    // From here on the fixture's events pointer refers to a destroyed component and must not be
    // read.
    Engine::DestroyImmediate(events->gameObject());
    BaseView& alone = MakeScreen("Alone");
    EXPECT_NO_THROW(alone.Open().Forget());
    Settle();
}

TEST_F(ViewTest, AViewWithoutTimelinesOpensAtOnceAndOneWithoutATransitionFailsInside)
{
    Engine::LogCapture log;
    // There is a transition component but no timeline for it. Both messages are logged while the
    // object is being made, before Open is called.
    BaseView& bare = Make(R"({"name": "Bare", "transform": {"type": "RectTransform"},
        "components": [{"type": "UIScreenTransition"}, {"type": "TestScreenView"}]})");
    EXPECT_EQ(log.Count("Intro Animation for Bare is not available"), 1u);
    EXPECT_EQ(log.Count("Outro animation for Bare is not available"), 1u);
    ASSERT_NE(bare.GetComponent<Engine::CanvasGroup>(), nullptr) << "the view's canvas group is added when missing";
    Engine::Task<void> open = bare.Open();
    EXPECT_TRUE(open.IsSucceeded());
    EXPECT_TRUE(events->Enabled()) << "input is left alone";

    BaseView& broken = Make(R"({"name": "Broken", "transform": {"type": "RectTransform"},
        "components": [{"type": "CanvasGroup"}, {"type": "TestScreenView"}]})");
    EXPECT_EQ(log.Count("Can not find UIScreenTransition component in Broken screen"), 1u);
    EXPECT_TRUE(broken.IsReadyToUse());
    // Open does not throw to its caller: the failure is kept in the task, and GetResult raises it.
    Engine::Task<void> failed = broken.Open();
    EXPECT_TRUE(failed.IsFaulted());
    EXPECT_THROW(failed.GetResult(), Engine::NullReferenceException);
    EXPECT_EQ(Group(broken).Alpha(), 1) << "it was made visible before the transition was needed";
}

// DestroySelf only requests destruction, so the counter stays at 0 until one frame has been
// stepped.
TEST_F(ViewTest, DestroyingTheViewRaisesItsDestroyEvent)
{
    BaseView& view = MakeScreen();
    int destroyed = 0;
    auto subscription = view.ViewDidDestroy().Subscribe([&] { ++destroyed; });
    view.DestroySelf();
    EXPECT_EQ(destroyed, 0) << "destruction happens at the end of the frame";
    Step();
    EXPECT_EQ(destroyed, 1);
}
