/*
 * Checks the life of single presenters: their status, what each request does to it, and the order
 * of binding, signals, animation and disposal. The fixture turns five signals into journal lines
 * next to those the presenters write, so one list shows the sequence across both. Tests clear the
 * journal, make one request and compare the list, often before a frame has run, to separate what
 * happens within the call from what waits for an intro or outro.
 */
#include "framework/screenflow/presenter/BasePopupPresenter.h"
#include "framework/screenflow/presenter/BaseScreenPresenter.h"

#include "engine/core/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "framework/screenflow/signals/PopupHiddenSignal.h"
#include "framework/screenflow/signals/PopupShowedSignal.h"
#include "framework/screenflow/signals/ScreenCloseSignal.h"
#include "framework/screenflow/signals/ScreenSelfDestroyedSignal.h"
#include "framework/screenflow/signals/ScreenShowSignal.h"
#include "tests/support/ScreenFlowTestSupport.h"

using namespace ScreenFlowTests;
namespace Signals = Kelvane::Scripts::ScreenFlow::Signals;

namespace {

class PresenterTest : public ScreenFlowStage {
protected:
    void SetUp() override
    {
        ScreenFlowStage::SetUp();
        LoadScene("GameScene");
        // Every screen-flow signal goes to the journal too, so the order of events can be read in one list.
        auto note = [this](const char* what) {
            // The outer lambda fixes the label and the inner one accepts any signal that has a
            // ScreenPresenter, so one definition serves all five. The label is kept as a pointer,
            // which is fine for string literals because they live as long as the program.
            return [this, what](const auto& s) {
                journal->Add(std::string(what) + " " +
                             Presenter::ScreenPresenterClass::ClassNameOf(*s.ScreenPresenter));
            };
        };
        // A scoped subscription ends with its object, so each is stored in the fixture to last for
        // the whole test.
        listening.push_back(bus->SubscribeScoped<Signals::ScreenShowSignal>(note("show")));
        listening.push_back(bus->SubscribeScoped<Signals::PopupShowedSignal>(note("popup showed")));
        listening.push_back(bus->SubscribeScoped<Signals::ScreenCloseSignal>(note("close")));
        listening.push_back(bus->SubscribeScoped<Signals::PopupHiddenSignal>(note("popup hidden")));
        listening.push_back(bus->SubscribeScoped<Signals::ScreenSelfDestroyedSignal>(note("destroyed")));
    }
    void TearDown() override
    {
        // The handlers write to the stage's journal, so they are unsubscribed before the base
        // class tears it down.
        listening.clear();
        ScreenFlowStage::TearDown();
    }

    // Runs one request word of the table to its end; a word not listed here does nothing.
    void Do(Presenter::IScreenPresenter& presenter, const std::string& request)
    {
        if (request == "open") {
            Await(presenter.OpenViewAsync());
        } else if (request == "close") {
            Await(presenter.CloseViewAsync());
        } else if (request == "hide") {
            presenter.HideView();
        } else if (request == "destroy") {
            presenter.DestroyView();
            // Gives the destruction a frame to complete before the next request or check.
            Step();
        }
    }
    // Needs a presenter with an attached view that has a CanvasGroup, as neither pointer is
    // checked.
    static Engine::CanvasGroup& Group(const Presenter::IScreenPresenter& presenter)
    {
        return *presenter.CurrentTransform()->GetComponent<Engine::CanvasGroup>();
    }
    void Settle() { Step(static_cast<int>(IntroSeconds * 60) + 3); }

    std::vector<Engine::ScopedSignalSubscription> listening;
};

} // namespace

TEST_F(PresenterTest, TheStatusMachineIgnoresARepeatedRequestButAlwaysBindsOnOpen)
{
    // One row: the requests that bring a new presenter into its starting state, the request under
    // test, the status it must end in, and the exact journal lines it must cause, in order.
    struct Case {
        std::vector<std::string> before;
        std::string request;
        ScreenStatus after;
        std::vector<std::string> effects;
    };
    // A repeated open binds again but sends no second show signal, while a repeated close, hide or
    // destroy does nothing at all. Hiding disposes the presenter without a close signal; a close
    // sends its signal first and disposes afterwards.
    const Case cases[] = {
        {{}, "open", ScreenStatus::Opened, {"Home bind", "show HomePresenter"}},
        {{"open"}, "open", ScreenStatus::Opened, {"Home bind"}},
        {{"open"}, "close", ScreenStatus::Closed, {"close HomePresenter", "Home dispose"}},
        {{}, "close", ScreenStatus::Closed, {}},
        {{"open"}, "hide", ScreenStatus::Hide, {"Home dispose"}},
        {{"open", "hide"}, "hide", ScreenStatus::Hide, {}},
        // Closing a hidden presenter plays the outro on the transparent view and disposes it a second time.
        {{"open", "hide"}, "close", ScreenStatus::Closed, {"close HomePresenter", "Home dispose"}},
        {{"open", "hide"}, "open", ScreenStatus::Opened, {"Home bind", "show HomePresenter"}},
        {{"open"}, "destroy", ScreenStatus::Destroyed, {"Home dispose", "destroyed HomePresenter"}},
        {{"open", "destroy"}, "destroy", ScreenStatus::Destroyed, {}},
    };
    for (const Case& c : cases) {
        // Labels a failure with the whole path: the row {"open", "hide"} with the request "close"
        // reads "open, hide, close".
        std::string name;
        for (const auto& step : c.before) {
            name += step + ", ";
        }
        SCOPED_TRACE(name + c.request);
        // A fresh presenter for every row: a destroyed one cannot come back.
        manager->CleanUpAllScreen();
        auto home = Await(manager->GetScreen<HomePresenter>());
        ASSERT_TRUE(home);
        // A new presenter starts out Closed, which is why closing one that was never opened has no
        // effects.
        EXPECT_EQ(home->GetScreenStatus(), ScreenStatus::Closed);
        for (const auto& step : c.before) {
            Do(*home, step);
        }
        // Drops the lines of the preparing requests, so the comparison sees the last request
        // alone.
        journal->Clear();
        Do(*home, c.request);
        EXPECT_EQ(home->GetScreenStatus(), c.after);
        EXPECT_EQ(journal->lines, c.effects);
    }
}

TEST_F(PresenterTest, APopupWithAModelIsBoundFirstAndAnnouncesItsHideBeforeTheOutro)
{
    auto popup = Await(manager->GetScreen<ModelPopupPresenter>());
    journal->Clear();
    Await(popup->OpenView(std::make_shared<TestModel>(TestModel{"first"})));
    EXPECT_EQ(journal->lines, (std::vector<std::string>{"ModelPopup bind first", "show ModelPopupPresenter",
                                                        "popup showed ModelPopupPresenter"}));
    journal->Clear();
    // Held without a wait, so that the journal can be read while the outro is still to play. The
    // hidden signal comes from the call itself, the close signal and the dispose only after the
    // outro.
    Engine::Task<void> close = popup->CloseViewAsync();
    EXPECT_EQ(journal->lines, (std::vector<std::string>{"popup hidden ModelPopupPresenter"})) << "before the outro";
    Settle();
    EXPECT_TRUE(close.IsSucceeded());
    EXPECT_EQ(journal->lines, (std::vector<std::string>{"popup hidden ModelPopupPresenter", "close ModelPopupPresenter",
                                                        "ModelPopup dispose"}));

    // A null model keeps the previous one; the popup is bound again even when it is already open.
    journal->Clear();
    // The popup is closed at the first of these calls and open at the second: both bind, but only
    // the first shows it, hence 2 binds and 1 show.
    Await(popup->OpenView(nullptr));
    Await(popup->OpenView(nullptr));
    EXPECT_EQ(journal->Count("ModelPopup bind first"), 2u);
    EXPECT_EQ(journal->Count("show ModelPopupPresenter"), 1u);
}

TEST_F(PresenterTest, AScreenWithAModelIsBoundAfterItsIntroAndWarnsWithoutOne)
{
    auto screen = Await(manager->GetScreen<ModelScreenPresenter>());
    Engine::LogCapture log;
    Await(screen->OpenViewAsync());
    EXPECT_EQ(log.Count("ModelScreenPresenter don't have Model!!!"), 1u);
    // The screen must be closed again, or the OpenView below would find it open and play no intro.
    Await(screen->CloseViewAsync());

    journal->Clear();
    // Unlike the popup with a model, this screen sends its show signal first and is bound last, so
    // the bind line is missing until the intro has run.
    Engine::Task<void> open = screen->OpenView(std::make_shared<TestModel>(TestModel{"level 3"}));
    EXPECT_EQ(journal->lines, (std::vector<std::string>{"show ModelScreenPresenter"})) << "the intro plays first";
    Settle();
    EXPECT_TRUE(open.IsSucceeded());
    EXPECT_EQ(journal->lines.back(), "ModelScreen bind level 3");
}

TEST_F(PresenterTest, TheScreenIdIsTheSceneAndTheViewClassWhenTheViewIsAttached)
{
    auto home = Await(manager->GetScreen<HomePresenter>());
    EXPECT_EQ(home->ScreenId(), "GameScene/TestScreenView");
    // Changes the static scene name after the view was attached; an id worked out at each call
    // would now begin with HomeScene.
    Kelvane::Scripts::ScreenFlow::Managers::SceneDirector::CurrentSceneName = "HomeScene";
    EXPECT_EQ(home->ScreenId(), "GameScene/TestScreenView") << "computed once";
}

TEST_F(PresenterTest, OpeningWhileTheOutroPlaysLeavesTheScreenOpenAndUsable)
{
    auto home = OpenScreen<HomePresenter>();
    Engine::Task<void> close = home->CloseViewAsync();
    // Two frames put the outro in progress without finishing it.
    Step(2);
    journal->Clear();
    Engine::Task<void> reopen = home->OpenViewAsync();
    EXPECT_TRUE(reopen.IsSucceeded()) << "the intro cannot play while the outro does";
    Settle();
    // The second round leaves room for anything the overtaken close might still do after its
    // outro.
    Settle();
    // The overtaken close counts as succeeded, not as failed or cancelled, so a caller cannot tell
    // from the task alone that the screen is closed.
    EXPECT_TRUE(close.IsSucceeded());
    EXPECT_EQ(home->GetScreenStatus(), ScreenStatus::Opened);
    EXPECT_EQ(journal->Count("close HomePresenter"), 0u) << "the close went no further";
    EXPECT_EQ(journal->Count("Home dispose"), 0u);
    EXPECT_EQ(Stack(), (std::vector<std::string>{"HomePresenter"}));
    // A close that had run to its end would have moved the view to the hidden root.
    EXPECT_EQ(home->GetViewParent(), manager->CurrentRootScreen());
    EXPECT_EQ(Group(*home).Alpha(), 1);
    // With raycasts still blocked off by the outro, the screen would be visible but take no input.
    EXPECT_TRUE(Group(*home).BlocksRaycasts());

    // And it closes and opens as ever.
    Await(home->CloseViewAsync());
    EXPECT_TRUE(Stack().empty());
    Await(home->OpenViewAsync());
    EXPECT_EQ(Stack(), (std::vector<std::string>{"HomePresenter"}));
    EXPECT_TRUE(Group(*home).BlocksRaycasts());
}

TEST_F(PresenterTest, ACloseDuringTheIntroEndsTheScreenAtOnce)
{
    auto home = Await(manager->GetScreen<HomePresenter>());
    Engine::Task<void> opening = home->OpenViewAsync();
    // One frame starts the intro, so the close below arrives in the middle of it.
    Step();
    journal->Clear();
    Engine::Task<void> close = home->CloseViewAsync();
    // There is no outro to wait for here: the status, the signal and the dispose are all complete
    // within the call. The opening task stays pending until the intro ends, and its end must not
    // open the screen again.
    EXPECT_TRUE(close.IsSucceeded());
    EXPECT_EQ(home->GetScreenStatus(), ScreenStatus::Closed);
    EXPECT_EQ(journal->lines, (std::vector<std::string>{"close HomePresenter", "Home dispose"}));
    EXPECT_FALSE(opening.IsCompleted()) << "the intro plays on";
    Settle();
    EXPECT_TRUE(opening.IsSucceeded());
}

TEST_F(PresenterTest, ParentingAndDestroyingWithoutAViewAreHarmless)
{
    auto home = Await(manager->GetScreen<HomePresenter>());
    Engine::Transform* parent = home->GetViewParent();
    Engine::LogCapture log;
    home->SetViewParent(nullptr);
    // A null parent is refused with a message, and the view stays where it was.
    EXPECT_EQ(home->GetViewParent(), parent);
    EXPECT_EQ(log.Lines(Engine::LogType::Message), (std::vector<std::string>{"<color=#00FF00>is null</color>"}));

    // Built straight from the container, past the manager, so it is initialized but never gets a
    // view.
    auto bare = project->Instantiate<LevelPresenter>();
    EXPECT_EQ(journal->Count("Level initialize"), 1u) << "the container runs Initialize after building it";
    EXPECT_EQ(bare->CurrentTransform(), nullptr);
    journal->Clear();
    // Without a view only the status changes: there is neither a dispose nor a destroyed signal.
    bare->DestroyView();
    EXPECT_EQ(bare->GetScreenStatus(), ScreenStatus::Destroyed);
    EXPECT_TRUE(journal->lines.empty()) << "no Dispose without a view";
}

TEST_F(PresenterTest, AViewOfAnotherClassIsRefused)
{
    auto popup = Await(manager->GetScreen<PlainPopupPresenter>());
    auto level = project->Instantiate<LevelPresenter>();
    Engine::LogCapture log;
    level->SetView(popup->View.Get());
    EXPECT_FALSE(level->View);
    // The id is worked out when a view is attached, so a refused view leaves it empty.
    EXPECT_EQ(level->ScreenId(), "");
    EXPECT_EQ(log.Count("LevelPresenter takes a TestScreenView, not another view"), 1u);
}
