// Queued presentation actions on the real screen flow: the project container built by the framework root, the
// test screens and popups, frames stepped one by one. The lists wait for their screens, run in order with their
// named waits, and go when their screens close.
#include "framework/screenflow/queueaction/GameQueueActionContext.h"
#include "framework/screenflow/queueaction/GameQueueActionServices.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/timeline/PlayableDirector.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "tests/support/ScreenFlowHeadlessStage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

using namespace ScreenFlowTests;
using namespace Kelvane::Scripts::ScreenFlow::QueueAction;

namespace {

// Fixture in which a test queues actions through the context, steps the headless stage frame by
// frame and reads the outcome from the stage's journal. Queued callbacks write "run ..." lines
// there and presenters write their "bind" lines, so one ordered record shows how the queue and the
// screens interleave. A test calls Resolve() before it touches `services` or `context`, which are
// null until then.
class GameQueueActionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        HeadlessOptions options;
        options.draw = false;
        stage = std::make_unique<HeadlessStage>(std::getenv("LANTERNFALL_ASSETS"), options);
    }
    void TearDown() override
    {
        // The fixture's shares in the container's objects go before the stage that owns the
        // container, so the fixture keeps none of them past the project they were resolved from.
        context.reset();
        services.reset();
        stage.reset();
    }

    // The services and the context, made on this first request.
    void Resolve()
    {
        // Kept out of SetUp because the first test has to see that opening a screen does not
        // create the services.
        services = stage->project->Resolve<GameQueueActionServices>();
        context = stage->project->Resolve<GameQueueActionContext>();
    }
    template <class T> std::shared_ptr<T> Open()
    {
        // Await steps the stage until the open has finished; Settle then lets what follows it play
        // out. List walks set off by the new top can therefore already show in the journal when
        // this returns.
        auto presenter = stage->Await(stage->manager->OpenScreen<T>());
        stage->Settle();
        return presenter;
    }
    void Close(const std::shared_ptr<Presenter::IScreenPresenter>& presenter)
    {
        // Settling after the close gives the screen underneath time to become the top and its list
        // time to run, which is why tests compare Ran() directly after Close().
        stage->Await(presenter->CloseViewAsync());
        stage->Settle();
    }
    // Waits for a presenter of class T to be the top (the queue's opens load their views on worker threads), then
    // lets its intro play.
    template <class T> std::shared_ptr<Presenter::IScreenPresenter> TopBecomes()
    {
        // The top is null while no screen is shown, and the cast gives null for a presenter of
        // another class, so both cases keep the frames going.
        const bool shown = stage->RunUntil([this] {
            const auto& top = stage->manager->CurrentActiveScreen().Value();
            return top && dynamic_cast<T*>(top.get()) != nullptr;
        });
        // A miss is recorded without ending the test, because a function that returns a value
        // cannot use the ASSERT macros. The caller may then get null or a presenter of another
        // class, so it asserts on the result before using it.
        EXPECT_TRUE(shown) << Presenter::ScreenPresenterClass::Of<T>().Name() << " never came on top";
        stage->Settle();
        return stage->manager->CurrentActiveScreen().Value();
    }
    // A callback action that writes `line` (by default "run " and its id) to the journal.
    std::shared_ptr<BaseQueueAction> Note(const std::string& id, const std::string& location,
                                          bool autoHandleComplete = true, std::string line = "")
    {
        if (line.empty()) {
            line = "run " + id;
        }
        // The line is captured by value because the callback runs in a later frame, when this
        // call's arguments are gone. With autoHandleComplete false the action stays uncompleted
        // after its callback until the test calls Complete() itself.
        return context->AddCommonActionToQueueAction([this, line](auto) { stage->journal->Add(line); }, id, location,
                                                     autoHandleComplete);
    }
    std::vector<std::string> Ids(const std::string& location) const
    {
        // A started action has left its list even if it has not completed, while one still waiting
        // out a delay is listed. Completion therefore has to be checked with IsUncompleted, not
        // with this.
        std::vector<std::string> ids;
        for (const auto& action : services->QueueActions(location)) {
            ids.push_back(action->actionId());
        }
        return ids;
    }
    // What the queue ran and which presenters it bound, in order.
    std::vector<std::string> Ran() const
    {
        std::vector<std::string> lines;
        for (const auto& line : stage->journal->lines) {
            // Presenters without a model write "Home bind", those with one write "ModelPopup bind
            // queued", hence the two bind patterns. Other journal lines are skipped. The result
            // covers the journal since its last Clear(), so later expectations in a test repeat
            // the earlier lines.
            if (line.starts_with("run ") || line.ends_with(" bind") || line.find(" bind ") != std::string::npos) {
                lines.push_back(line);
            }
        }
        return lines;
    }

    // Declared first so that it is destroyed last, in line with the order in TearDown.
    std::unique_ptr<HeadlessStage> stage;
    std::shared_ptr<GameQueueActionServices> services;
    std::shared_ptr<GameQueueActionContext> context;
};

using Lines = std::vector<std::string>;

} // namespace

TEST_F(GameQueueActionTest, TheFrameworkRootBindsTheQueueIdleUntilSomethingAsksForIt)
{
    Open<HomePresenter>();
    // Opening a screen goes through the same container, so this shows that the binding alone
    // creates nothing.
    EXPECT_EQ(GameQueueActionServices::Instance(), nullptr) << "nothing made the services";
    Resolve();
    EXPECT_EQ(GameQueueActionServices::Instance(), services.get());
    EXPECT_EQ(stage->project->Resolve<GameQueueActionServices>(), services) << "one cached instance";
    EXPECT_EQ(stage->project->Resolve<GameQueueActionContext>(), context);
    // A location is the scene and the view joined by a slash. The home screen was opened before
    // the services existed, so they must have read the current top when they were made.
    EXPECT_EQ(services->CurrentLocation(), "ArtHomeScene/TestScreenView") << "it follows the top from the start";
}

TEST_F(GameQueueActionTest, AListWaitsWhileItsScreenIsCoveredAndRunsInOrderOnceItIsOnTop)
{
    Resolve();
    auto home = Open<HomePresenter>();
    auto popup = Open<PlainPopupPresenter>();
    const std::string homeId = home->ScreenId();
    Note("A", homeId);
    // The empty id makes the action take one from its presenter class, as the next check shows.
    // The empty location that other tests leave out is given here, because the popup and not the
    // home screen is on top.
    auto show = context->AddScreenToQueueAction<ModelPopupPresenter, TestModel>(
        std::make_shared<TestModel>(TestModel{"queued"}), "", homeId);
    Note("C", homeId);
    EXPECT_EQ(show->actionId(), "ShowScreen_ModelPopupPresenter");
    EXPECT_EQ(Ids(homeId), (Lines{"A", "ShowScreen_ModelPopupPresenter", "C"}));

    // The binds of the two screens opened above would otherwise count as output of the queue.
    stage->journal->Clear();
    stage->Step(40);
    EXPECT_EQ(Ran(), Lines{}) << "a popup covers the home screen";
    EXPECT_EQ(Ids(homeId).size(), 3u);

    // The popup closes: A runs, then the model popup opens over the home screen and holds C back.
    Close(popup);
    auto opened = TopBecomes<ModelPopupPresenter>();
    ASSERT_TRUE(opened);
    EXPECT_EQ(Ran(), (Lines{"run A", "ModelPopup bind queued"}));
    stage->Step(40);
    EXPECT_EQ(Ran().size(), 2u) << "C waits for the popup it follows";
    EXPECT_TRUE(services->IsUncompleted("ShowScreen_ModelPopupPresenter"));

    // Closing the popup does two things C needs: it completes the show action and it brings the
    // home screen back on top.
    Close(opened);
    EXPECT_EQ(Ran(), (Lines{"run A", "ModelPopup bind queued", "run C"}));
    EXPECT_EQ(Ids(homeId), Lines{});
    EXPECT_FALSE(services->IsUncompleted("ShowScreen_ModelPopupPresenter"));
}

TEST_F(GameQueueActionTest, AnActionStartsAtTheEndOfTheNextFrameAndWaitsForItsNamedSteps)
{
    Resolve();
    auto home = Open<HomePresenter>();
    const std::string homeId = home->ScreenId();
    stage->journal->Clear();
    // Left uncompleted on purpose of the checks below: with First still running, nothing behind it
    // starts until the top changes.
    auto first = Note("First", homeId, false);
    EXPECT_EQ(Ran(), Lines{}) << "not at once";
    stage->Step();
    EXPECT_EQ(Ran(), Lines{"run First"});

    // Second waits for Late, which is queued behind it; Free waits for an id that was never queued.
    Note("Second", homeId)->SetDependActions({"Late"});
    int64_t lateFrame = -1;
    context->AddCommonActionToQueueAction(
        [&](auto) {
            // The frame is noted inside the callback, so it is the frame in which the action
            // really started, to be compared with the frame of the return to the top.
            lateFrame = Engine::Time::FrameCount();
            stage->journal->Add("run Late");
        },
        "Late", homeId);
    // The list is now Second, Late, Free. Dependencies can still be set after queueing because
    // nothing starts before the end of the next frame. Second is passed over while Late is
    // uncompleted; an id that was never queued counts as no obstacle.
    Note("Free", homeId)->SetDependActions({"NeverQueued"});
    stage->Step(20);
    EXPECT_EQ(Ran(), Lines{"run First"}) << "First has not completed";

    // The top changes away and back: the list is walked again at the end of the frame after the return, although
    // First still runs. Late is the first that may start; its completion lets Second run, whose completion lets
    // Free run.
    int64_t backOnTop = -1;
    // The handle has to stay in scope for the subscription to last. A later return overwrites an
    // earlier one, so the value left at the end belongs to the close of the popup.
    Engine::Disposable watch = stage->manager->CurrentActiveScreen().Subscribe([&](const auto& top) {
        if (top == home) {
            backOnTop = Engine::Time::FrameCount();
        }
    });
    auto popup = Open<PlainPopupPresenter>();
    Close(popup);
    EXPECT_EQ(Ran(), (Lines{"run First", "PlainPopup bind", "run Late", "run Second", "run Free"}));
    // The walk comes one frame after the change of top, the same distance as between queueing
    // First and its run.
    EXPECT_EQ(lateFrame, backOnTop + 1);
    EXPECT_TRUE(services->IsUncompleted("First"));
    first->Complete();
    EXPECT_FALSE(services->IsUncompleted("First"));
}

TEST_F(GameQueueActionTest, AScreenClosedMeanwhileDropsItsListAndRunsNothingOfIt)
{
    Resolve();
    auto home = Open<HomePresenter>();
    const std::string homeId = home->ScreenId();

    // Waiting under a popup when the home screen closes.
    auto popup = Open<PlainPopupPresenter>();
    Note("Covered", homeId);
    context->AddScreenToQueueAction<BlurPopupPresenter>("", homeId);
    Close(home);
    EXPECT_EQ(Ids(homeId), Lines{});
    // Dropping a list also clears the uncompleted mark of its actions, so an action elsewhere that
    // depends on one of them would not wait for it.
    EXPECT_FALSE(services->IsUncompleted("Covered"));
    Close(popup);
    stage->journal->Clear();
    // This is a new presenter with the same screen id, which is why `homeId` stays valid below. A
    // list that had survived the close would be picked up by it.
    home = Open<HomePresenter>();
    stage->Step(30);
    EXPECT_EQ(Ran(), Lines{"Home bind"}) << "back on top, with nothing to run";

    // Waiting out its delay on the home screen when it closes.
    auto later = Note("Later", homeId);
    later->SetDelay(2);
    stage->Step(2);
    EXPECT_TRUE(later->isExecuting());
    // A delayed action stays in its list while it waits, so closing the screen has to stop the
    // running delay as well as empty the list.
    EXPECT_EQ(Ids(homeId), Lines{"Later"});
    Close(home);
    EXPECT_FALSE(later->isExecuting());
    stage->journal->Clear();
    home = Open<HomePresenter>();
    // A delay that went on after the close would show here as a "run Later" line.
    stage->Step(150);
    EXPECT_EQ(Ran(), Lines{"Home bind"}) << "its delay ended with it";

    // Queued for screens of the scene that is being left: one not shown, and the home screen, whose run is due at
    // the end of the next frame.
    Note("Store", "ArtHomeScene/StoreView");
    Note("Elsewhere", "OtherScene/StoreView");
    stage->journal->Clear();
    Note("Switched", homeId);
    // Loading the scene drops lists by the scene part of their location, whether or not the screen
    // was ever shown: both "ArtHomeScene/" lists go, the "OtherScene/" one stays. "Switched" was
    // queued just before, so the drop has to beat its pending start.
    stage->Await(stage->director->LoadSingleSceneAsync("ArtHomeScene"));
    stage->Step(5);
    EXPECT_EQ(Ids("ArtHomeScene/StoreView"), Lines{});
    EXPECT_EQ(Ids(homeId), Lines{});
    EXPECT_EQ(Ids("OtherScene/StoreView"), Lines{"Elsewhere"});
    EXPECT_EQ(Ran(), Lines{}) << "nothing of a dropped list ran, and no popup opened";
}

TEST_F(GameQueueActionTest, ADelayedActionIsExecutingAtOnceAndHoldsBackTheListUntilItStarts)
{
    Resolve();
    auto home = Open<HomePresenter>();
    const std::string homeId = home->ScreenId();
    stage->journal->Clear();
    auto slow = Note("Slow", homeId);
    slow->SetDelay(2);
    Note("Next", homeId);
    stage->Step();
    // Start of the two seconds, taken after the step in which the action began to wait.
    const double executed = Engine::Time::GameTime();
    EXPECT_TRUE(slow->isExecuting());
    EXPECT_EQ(Ids(homeId), (Lines{"Slow", "Next"})) << "still in its list";
    // A walk of the list meanwhile (the top changes away and back) stops at it.
    auto popup = Open<PlainPopupPresenter>();
    Close(popup);
    // Measured in game time because opening and closing the popup took a number of frames the test
    // does not know. At 1.9 s the delay of 2 s is still running; the steps after the check carry
    // it past its end.
    while (Engine::Time::GameTime() < executed + 1.9) {
        stage->Step();
    }
    // An executing action blocks the walk, unlike one with an unmet dependency, which is passed
    // over in favour of a later one.
    EXPECT_EQ(Ran(), Lines{"PlainPopup bind"}) << "Next waits behind it";
    stage->Step(12);
    EXPECT_EQ(Ran(), (Lines{"PlainPopup bind", "run Slow", "run Next"}));
    EXPECT_EQ(Ids(homeId), Lines{});
}

TEST_F(GameQueueActionTest, PriorityAndReplacementKeepTheHeadAndReplaceById)
{
    Resolve();
    struct Case {
        const char* moved;
        int priority;
        Lines order;
    };
    // The number is the index after the action has been taken out: moving B to 2 in A, B, C, D
    // first leaves A, C, D and then puts B between C and D.
    const Case cases[] = {
        {"A", 0, {"A", "B", "C", "D"}}, // the head never moves
        {"C", 0, {"C", "A", "B", "D"}},
        {"B", 2, {"A", "C", "B", "D"}},
        {"B", 9, {"A", "C", "D", "B"}}, // past the end: to the end
    };
    int n = 0;
    for (const Case& c : cases) {
        // A separate location for each case gives it a fresh list, and as no screen has that name,
        // nothing runs while the order is checked.
        const std::string location = "Nowhere" + std::to_string(n++);
        std::map<std::string, std::shared_ptr<BaseQueueAction>> actions;
        for (const char* id : {"A", "B", "C", "D"}) {
            actions[id] = Note(id, location);
        }
        EXPECT_EQ(context->SetPriority(actions[c.moved], c.priority), actions[c.moved]);
        EXPECT_EQ(Ids(location), c.order) << c.moved << " to " << c.priority;
        // Moving takes the action out and puts it back, which must not count as completing it.
        EXPECT_TRUE(services->IsUncompleted(c.moved));
    }

    // The popup's list: B is replaced in place, C is replaced and moved to the head. The replaced ones never run.
    auto popup = Open<PlainPopupPresenter>();
    Close(popup);
    const std::string popupId = popup->ScreenId();
    for (const char* id : {"A", "B", "C"}) {
        Note(id, popupId, true, std::string("run old ") + id);
    }
    auto b = std::make_shared<BaseQueueAction>("B", popupId);
    // An action built by hand has no automatic completion, so its handler completes it; otherwise
    // A would not follow C in the final run.
    b->OnStart().Add([this](IGameQueueAction& action) {
        stage->journal->Add("run new B");
        action.Complete();
    });
    // False tells that an action with this id was already listed and has been replaced, so the
    // list did not grow.
    EXPECT_FALSE(services->Append(b));
    auto c = std::make_shared<BaseQueueAction>("C", popupId);
    c->OnStart().Add([this](IGameQueueAction& action) {
        stage->journal->Add("run new C");
        action.Complete();
    });
    EXPECT_FALSE(services->Insert(popupId, c, 0));
    EXPECT_EQ(Ids(popupId), (Lines{"C", "A", "B"}));

    stage->journal->Clear();
    Open<PlainPopupPresenter>();
    EXPECT_EQ(Ran(), (Lines{"PlainPopup bind", "run new C", "run old A", "run new B"}));
}

TEST_F(GameQueueActionTest, AScreenActionCompletesWhenItsPopupIsHiddenOrClosedNotWhenItOpens)
{
    Resolve();
    auto home = Open<HomePresenter>();
    // With no location given, the action is filed for the screen on top at the time of the call.
    auto show = context->AddScreenToQueueAction<PlainPopupPresenter>();
    EXPECT_EQ(show->location(), home->ScreenId()) << "filed for the top screen";
    Note("After", home->ScreenId());
    stage->journal->Clear();
    auto popup = TopBecomes<PlainPopupPresenter>();
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->GetScreenStatus(), ScreenStatus::Opened);
    EXPECT_TRUE(services->IsUncompleted(show->actionId())) << "open is not done";

    // Hiding completes the show action but leaves the popup on the stack. "After" needs the home
    // screen on top too, so it waits for the close.
    popup->HideView();
    stage->Step(2);
    EXPECT_FALSE(services->IsUncompleted(show->actionId())) << "hidden is done";
    EXPECT_EQ(Ran(), Lines{"PlainPopup bind"}) << "the popup is still on top of the stack";
    Close(popup);
    EXPECT_EQ(Ran(), (Lines{"PlainPopup bind", "run After"}));
}

TEST_F(GameQueueActionTest, AFailingActionIsLoggedNeverCompletesAndTheListGoesOnAtTheNextTopChange)
{
    Resolve();
    auto home = Open<HomePresenter>();
    const std::string homeId = home->ScreenId();
    struct Case {
        const char* id;
        std::function<void()> queue;
        const char* logged;
    };
    const Case cases[] = {
        {"Throws",
         [&] {
             context->AddCommonActionToQueueAction([](auto) { throw std::runtime_error("broken step"); }, "Throws",
                                                   homeId);
         },
         "broken step"},
        {"WrongModel",
         [&] {
             // The state set afterwards takes the place of the model given at queueing, so the
             // mismatch comes to light when the action starts, not here.
             context
                 ->AddScreenToQueueAction<ModelPopupPresenter, TestModel>(std::make_shared<TestModel>(), "WrongModel")
                 ->SetState(std::string("not a model"));
         },
         "its state is not its model"},
    };
    for (const Case& c : cases) {
        stage->journal->Clear();
        // A new capture for each case keeps its count apart. Exactly one entry also shows that the
        // failed action is not tried again.
        Engine::LogCapture log;
        c.queue();
        Note("Next", homeId);
        stage->Step(3);
        EXPECT_EQ(log.Count(c.logged), 1u) << c.id;
        EXPECT_TRUE(services->IsUncompleted(c.id)) << c.id;
        EXPECT_EQ(Ids(homeId), Lines{"Next"}) << c.id << " left its list";
        EXPECT_EQ(Ran(), Lines{}) << c.id;

        // The failed action never completes, so no completion moves the list on. Covering and
        // uncovering the home screen causes the walk that starts "Next".
        auto popup = Open<PlainPopupPresenter>();
        Close(popup);
        EXPECT_EQ(Ran(), (Lines{"PlainPopup bind", "run Next"})) << c.id;
    }
}

TEST_F(GameQueueActionTest, TimelineAndTweenStepsPlayOneAfterTheOther)
{
    Resolve();
    auto home = Open<HomePresenter>();
    const std::string homeId = home->ScreenId();
    Engine::GameObject& fader = Engine::GameObject::Create("Fader");
    auto& group = fader.AddComponent<Engine::CanvasGroup>();
    group.SetAlpha(0);
    auto& director = fader.AddComponent<Engine::PlayableDirector>();
    // The director must not start by itself, or the timeline would play before the queue reaches
    // it.
    director.SetPlayOnAwake(false);
    director.SetPlayableAsset(TestTimeline("TestIntro"));
    director.SetGenericBinding("Fade", &fader);
    Engine::GameObject& mover = Engine::GameObject::Create("Mover");
    Engine::Tween move = Engine::Tweens::LocalMoveX(mover.transform(), 5, 0.2f);

    context->AddTimelineToQueueAction(director, "Fade", homeId);
    // The tween exists before its turn, so the queue keeps it paused. Without that it would move
    // alongside the fade and x would no longer be 0 at the first check.
    context->AddTweenToQueueAction(move, "Move", homeId);
    Note("Done", homeId);
    stage->journal->Clear();
    stage->Step(3);
    EXPECT_TRUE(director.IsPlaying());
    EXPECT_EQ(mover.transform().LocalPosition().x, 0) << "the tween waits, paused, for the timeline";
    stage->Step(6);
    EXPECT_FALSE(director.IsPlaying());
    EXPECT_EQ(group.Alpha(), 1);
    EXPECT_TRUE(move.IsPlaying());
    EXPECT_EQ(Ran(), Lines{});
    stage->Step(14);
    EXPECT_EQ(mover.transform().LocalPosition().x, 5);
    EXPECT_EQ(Ran(), Lines{"run Done"});
}

TEST_F(GameQueueActionTest, WithNoScreenShownTheEmptyLocationRunsItsList)
{
    Resolve();
    // With nothing on top the location is the empty string, which is a list key like any other. A
    // first screen can thus be opened by the queue itself.
    EXPECT_EQ(services->CurrentLocation(), "");
    auto show = context->AddScreenToQueueAction<HomePresenter>();
    EXPECT_EQ(show->location(), "");
    auto home = TopBecomes<HomePresenter>();
    ASSERT_TRUE(home);

    Note("Idle", "");
    stage->journal->Clear();
    stage->Step(20);
    EXPECT_EQ(Ran(), Lines{}) << "a screen is shown";
    // Closing the last screen makes the empty location current again, which starts "Idle" and also
    // completes the action that opened the screen.
    Close(home);
    EXPECT_EQ(Ran(), Lines{"run Idle"});
    EXPECT_FALSE(services->IsUncompleted(show->actionId()));
}
