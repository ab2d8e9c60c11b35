/*
 * Takes the screen manager through opening, covering, closing, failed builds and scene switches,
 * and checks the stack of shown presenters, the observable top and the two roots that views move
 * between. The test presenters write a line to the journal for each event of interest; tests clear
 * it just before the step they examine, so that whole lists or counts can be compared. Steps and
 * settles give intros, outros and captures their frames. The last test uses no fixture and builds
 * a project container of its own.
 */
#include "framework/screenflow/managers/ScreenManager.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/CanvasGroup.h"
#include "framework/core/utils/InjectionUtils.h"
#include "framework/screenflow/director/SceneDirector.h"
#include "framework/screenflow/director/StartLoadingNewSceneSignal.h"
#include "framework/screenflow/signals/FinishLoadingNewSceneSignal.h"
#include "framework/screenflow/signals/ManualInitScreenSignal.h"
#include "framework/screenflow/signals/PopupBlurBgShowedSignal.h"
#include "framework/screenflow/signals/ScreenCloseSignal.h"
#include "framework/screenflow/signals/ScreenHideSignal.h"
#include "tests/support/DiSignalRecorder.h"
#include "tests/support/ScreenFlowTestSupport.h"

using namespace ScreenFlowTests;
namespace Signals = Kelvane::Scripts::ScreenFlow::Signals;
using Kelvane::Scripts::Utilities::Extension::InjectionUtils;

namespace {

// A screen whose view template has no view component.
class WrongViewPresenter : public Presenter::BaseScreenPresenter<TestScreenView> {
public:
    static constexpr ScreenInfoAttribute ScreenInfo{"WrongView"};
    using BaseScreenPresenter::BaseScreenPresenter;
    void BindData() override {}
};

// A screen whose view is placed in the scene under the show root.
class PlacedPresenter : public Recording<Presenter::BaseScreenPresenter<TestScreenView>> {
public:
    // The same text as the object's name in PlacedView, and the name that the log reports when the
    // scene has no such object.
    static constexpr ScreenInfoAttribute ScreenInfo{"PlacedHome"};
    using Recording::Recording;
    void BindData() override { Log("bind"); }
};

// The placed view; references in a scene start at a root object.
const char* PlacedView = R"({"name": "PlacedHome",
    "transform": {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
    "components": [{"type": "CanvasGroup"},
                   {"type": "UIScreenTransition", "fields": {"introAnimation": {"ref": "Canvas/ShowRoot/PlacedHome/Intro"}}},
                   {"type": "TestScreenView"}],
    "children": [{"name": "Intro", "transform": {"type": "RectTransform"},
                  "components": [{"type": "PlayableDirector", "fields": {"timeline": "TestIntro", "playOnAwake": false,
                     "bindings": [{"track": "Fade", "target": {"ref": "Canvas/ShowRoot/PlacedHome"}}]}}]}]})";

class ScreenManagerTest : public ScreenFlowStage {
protected:
    void SetUp() override
    {
        ScreenFlowStage::SetUp();
        // Input is static state that outlives a test. Resetting it here drops keys left by an
        // earlier test, and resetting it in TearDown keeps this test's keys from the next one.
        Engine::Input::ResetForTests();
    }
    void TearDown() override
    {
        Engine::Input::ResetForTests();
        ScreenFlowStage::TearDown();
    }

    // The result of CurrentTransform and the found component are dereferenced unchecked, so the
    // presenter must have a view attached and that view must carry a CanvasGroup.
    static Engine::CanvasGroup& Group(const Presenter::IScreenPresenter& presenter)
    {
        return *presenter.CurrentTransform()->GetComponent<Engine::CanvasGroup>();
    }
    // One whole intro at 60 frames per second, plus three frames for what follows it.
    void Settle() { Step(static_cast<int>(IntroSeconds * 60) + 3); }
    // The key press is only queued, so a frame has to run before the manager can react to it.
    void PressBack()
    {
        Engine::Input::QueueKeyPress(Engine::KeyCode::Escape);
        Step();
    }
};

} // namespace

TEST_F(ScreenManagerTest, AScreenOverAScreenHidesItAtOnceAndItsCloseReopensIt)
{
    LoadScene();
    auto home = OpenScreen<HomePresenter>();
    journal->Clear();
    auto level = OpenScreen<LevelPresenter>();
    // The new screen is built and bound before the old one learns that it is covered; the old one
    // is then told of the overlap first and disposed second.
    EXPECT_EQ(journal->lines,
              (std::vector<std::string>{"Level initialize", "Level bind", "Home overlap", "Home dispose"}));
    EXPECT_EQ(home->GetScreenStatus(), ScreenStatus::Hide);
    EXPECT_EQ(Group(*home).Alpha(), 0);
    // A hidden screen keeps its place in the stack, which is how the later close finds what to
    // reopen.
    EXPECT_EQ(Stack(), (std::vector<std::string>{"HomePresenter", "LevelPresenter"}));
    EXPECT_EQ(manager->CurrentActiveScreen().Value(), level);
    EXPECT_EQ(level->GetViewParent(), manager->CurrentRootScreen());

    journal->Clear();
    Await(manager->CloseCurrentScreen());
    EXPECT_EQ(journal->lines, (std::vector<std::string>{"Home bind", "Level dispose"})) << "reopened, then disposed";
    EXPECT_EQ(manager->CurrentActiveScreen().Value(), home);
    EXPECT_EQ(Stack(), (std::vector<std::string>{"HomePresenter"}));
    // A closed view is not destroyed. It is parked under the hidden root, and a later open brings
    // it back from there.
    EXPECT_EQ(level->GetViewParent(), manager->CurrentHiddenRoot());
    // Home is reopened during the close, but its alpha reaches 1 only when the intro has had its
    // frames.
    Settle();
    EXPECT_EQ(home->GetScreenStatus(), ScreenStatus::Opened);
    EXPECT_EQ(Group(*home).Alpha(), 1) << "its intro played again";
}

TEST_F(ScreenManagerTest, APopupLeavesTheScreenUnderItOpenUnlessItBlursIt)
{
    LoadScene();
    auto home = OpenScreen<HomePresenter>();
    auto plain = OpenScreen<PlainPopupPresenter>();
    EXPECT_EQ(home->GetScreenStatus(), ScreenStatus::Opened);
    EXPECT_EQ(Group(*home).Alpha(), 1);
    EXPECT_EQ(Stack(), (std::vector<std::string>{"HomePresenter", "PlainPopupPresenter"}));
    journal->Clear();
    Await(manager->CloseCurrentScreen());
    EXPECT_EQ(manager->CurrentActiveScreen().Value(), home);
    EXPECT_EQ(journal->Count("Home bind"), 0u) << "made current again, not reopened";
    EXPECT_EQ(journal->Count("PlainPopup close override"), 0u) << "the close is the presenter's CloseViewAsync";

    // A blurred popup hides the screen once the capture covers it, at the end of the frame it showed in.
    journal->Clear();
    auto blur = Await(manager->GetScreen<BlurPopupPresenter>());
    // The task is kept and not awaited, because awaiting it would run past the frame in which the
    // popup shows and the screen is still open.
    Engine::Task<void> showing = blur->OpenViewAsync();
    EXPECT_EQ(home->GetScreenStatus(), ScreenStatus::Opened);
    // Being overlapped and being hidden are separate steps here: the notice comes with the open
    // call, the hiding one frame later.
    EXPECT_EQ(journal->Count("Home overlap"), 1u);
    Step();
    EXPECT_EQ(home->GetScreenStatus(), ScreenStatus::Hide);
    // Lets the intro end first, so that the close below acts on a popup that is fully open.
    Await(std::move(showing));
    Await(manager->CloseCurrentScreen());
    EXPECT_EQ(journal->Count("Home bind"), 1u) << "a hidden screen is opened again";
    EXPECT_EQ(manager->CurrentActiveScreen().Value(), home);
}

TEST_F(ScreenManagerTest, TheCurrentTopIsObservableAndOpeningTheTopAgainChangesNothing)
{
    LoadScene();
    std::vector<std::string> tops;
    // The lambda writes to tops by reference. The subscription is declared after the vector and so
    // is destroyed before it.
    auto watching =
        manager->CurrentActiveScreen().Subscribe([&](const std::shared_ptr<Presenter::IScreenPresenter>& p) {
            tops.push_back(p ? Presenter::ScreenPresenterClass::ClassNameOf(*p) : "none");
        });
    auto home = OpenScreen<HomePresenter>();
    // Made after the first open, so it counts only signals from the repeated one.
    Engine::Testing::SignalRecorder<Signals::ScreenShowSignal> shows(*bus);
    Await(home->OpenViewAsync());
    EXPECT_EQ(shows.Count(), 0u);
    auto level = OpenScreen<LevelPresenter>();
    Await(manager->CloseCurrentScreen());
    Await(manager->CloseCurrentScreen());
    EXPECT_TRUE(Stack().empty());
    Await(manager->CloseCurrentScreen()); // nothing shown: completes at once
    // Opens the presenter directly, without asking the manager for it; it still ends up on the
    // stack and becomes the top.
    Await(level->OpenViewAsync());
    EXPECT_EQ(level->GetViewParent(), manager->CurrentRootScreen()) << "back from the closed root";
    // The first "none" comes from subscribing, which reports the current value at once. Closing
    // LevelPresenter sets the top to none before HomePresenter is reopened, which gives the pair
    // "none", "HomePresenter" in place of a direct change. The second close adds another "none",
    // the close with nothing shown adds no entry, and the last open adds "LevelPresenter".
    EXPECT_EQ(tops, (std::vector<std::string>{"none", "HomePresenter", "LevelPresenter", "none", "HomePresenter",
                                              "none", "LevelPresenter"}));
}

TEST_F(ScreenManagerTest, RequestsDuringABuildShareItAndAFailedBuildIsTriedAgain)
{
    LoadScene();
    auto first = manager->GetScreen<HomePresenter>();
    // Asked for before the first request is awaited, so both wait on the same build. After an
    // await this would only test the cache.
    auto second = manager->GetScreen<HomePresenter>();
    auto a = Await(std::move(first));
    auto b = Await(std::move(second));
    EXPECT_EQ(a, b);
    EXPECT_EQ(journal->Count("Home initialize"), 1u);
    EXPECT_EQ(manager->CurrentRootScreen()->ChildCount(), 1) << "one view";

    auto wrong1 = manager->GetScreen<WrongViewPresenter>();
    auto wrong2 = manager->GetScreen<WrongViewPresenter>();
    // Waits for completion without taking the results, so that each failure can be examined
    // separately below.
    RunUntil([&] { return wrong1.IsCompleted() && wrong2.IsCompleted(); });
    EXPECT_THROW(wrong1.GetResult(), Engine::InvalidOperationException);
    // Both waiters must receive the exception; a shared build that failed for the first one alone
    // would leave the second hanging or empty.
    EXPECT_THROW(wrong2.GetResult(), Engine::InvalidOperationException);
    auto again = manager->GetScreen<WrongViewPresenter>();
    RunUntil([&] { return again.IsCompleted(); });
    EXPECT_TRUE(again.IsFaulted()) << "nothing was cached; the class is built again";
    // The views are counted a frame later, so that destruction put off to the end of a frame has
    // taken effect.
    Step();
    EXPECT_EQ(manager->CurrentRootScreen()->ChildCount(), 1) << "the views without a view component are gone";
}

TEST_F(ScreenManagerTest, AViewKeyMissingFromTheCatalogFailsTheOpenWithOneErrorAndLeavesTheStack)
{
    LoadScene();
    auto home = OpenScreen<HomePresenter>();
    // Starts after the home screen has opened, so that only messages from the failing open are
    // captured.
    Engine::LogCapture log;
    // Nobody awaits this task, so the failure can show itself only in the log.
    manager->OpenScreen<MissingViewPresenter>().Forget();
    Step();
    // Counts log entries that name the key, whatever their wording. If the asset layer and the
    // manager both reported the failure, the count would be 2. The entry must also name the
    // presenter, so that a reader of the log can tell which open failed.
    size_t mentions = 0;
    for (const auto& entry : log.Entries()) {
        if (entry.text.find("NoSuchView") != std::string::npos) {
            ++mentions;
            EXPECT_NE(entry.text.find("MissingViewPresenter"), std::string::npos) << entry.text;
        }
    }
    EXPECT_EQ(mentions, 1u);
    EXPECT_EQ(Stack(), (std::vector<std::string>{"HomePresenter"}));
    EXPECT_EQ(manager->CurrentActiveScreen().Value(), home);
    EXPECT_EQ(home->GetScreenStatus(), ScreenStatus::Opened);
}

TEST_F(ScreenManagerTest, TheBackKeyClosesTheTopButNotThroughItsCloseView)
{
    LoadScene();
    OpenScreen<HomePresenter>();
    auto plain = OpenScreen<PlainPopupPresenter>();
    Engine::LogCapture log;
    PressBack();
    EXPECT_TRUE(log.Contains("Close last screen"));
    EXPECT_EQ(plain->GetScreenStatus(), ScreenStatus::Closed);
    EXPECT_EQ(journal->Count("PlainPopup close override"), 0u);
    // The status turns Closed within the frame of the key press, but the stack is read only after
    // the close has had time to finish.
    Settle();
    EXPECT_EQ(Stack(), (std::vector<std::string>{"HomePresenter"}));
}

TEST_F(ScreenManagerTest, ASceneSwitchForgetsTheOldScenesPresentersWithoutClosingThem)
{
    auto director = project->Resolve<Managers::SceneDirector>();
    Await(director->LoadSingleSceneAsync("HomeScene"));
    auto home = OpenScreen<HomePresenter>();
    auto plain = OpenScreen<PlainPopupPresenter>();
    // Together with the dispose counts below, this separates forgetting from closing: the
    // presenters are disposed, yet no close signal is sent.
    Engine::Testing::SignalRecorder<Signals::ScreenCloseSignal> closes(*bus);
    journal->Clear();

    Await(director->LoadSingleSceneAsync("GameScene"));
    EXPECT_EQ(closes.Count(), 0u);
    EXPECT_EQ(journal->Count("Home dispose"), 1u);
    EXPECT_EQ(journal->Count("PlainPopup dispose"), 1u);
    EXPECT_TRUE(Stack().empty());
    EXPECT_EQ(manager->CurrentActiveScreen().Value(), nullptr);
    // The test's own pointer keeps the old presenter alive, but its view reference tests false
    // once the view is destroyed.
    EXPECT_FALSE(home->View) << "the views went with the old scene";

    auto fresh = OpenScreen<HomePresenter>();
    // The old presenter still exists here, so an equal pointer would mean that the manager had
    // kept it across the switch.
    EXPECT_NE(fresh, home);
    EXPECT_EQ(fresh->ScreenId(), "GameScene/TestScreenView");
    // New presenters have to be built from the active scene's container; with the old container
    // they would get the services of a scene that is gone.
    EXPECT_EQ(manager->Instantiator(), Engine::SceneContext::ContainerOf(Engine::SceneManager::GetActiveScene()));
}

TEST_F(ScreenManagerTest, AViewPlacedInTheSceneIsAttachedToItsPresenter)
{
    // This static hook has to be set before LoadScene, since the scene's container is set up
    // during the load. It is still set for the second load below, which is why GameScene gets a
    // PlacedPresenter without having the view.
    TestSceneInstaller::extra = [](Engine::DiContainer& container) {
        InjectionUtils::InitScreenManually<PlacedPresenter>(container);
    };
    LoadScene("HomeScene", PlacedView);
    EXPECT_EQ(journal->Count("Placed initialize"), 1u) << "made when the scene's container started";
    auto placed = OpenScreen<PlacedPresenter>();
    EXPECT_EQ(placed->View->Name(), "PlacedHome");
    EXPECT_EQ(placed->ScreenId(), "HomeScene/TestScreenView");
    EXPECT_EQ(Stack(), (std::vector<std::string>{"PlacedPresenter"}));

    // Without its view in the scene the presenter is kept, and opening it fails.
    Engine::LogCapture log;
    LoadScene("GameScene");
    EXPECT_EQ(log.Count("The PlacedHome object may be not instantiated in the RootUICanvas!!!"), 1u);
    auto lonely = Await(manager->GetScreen<PlacedPresenter>());
    ASSERT_TRUE(lonely);
    EXPECT_NE(lonely, placed);
    // The open fails within the call, so no frame is needed before the task is checked.
    Engine::Task<void> open = lonely->OpenViewAsync();
    EXPECT_TRUE(open.IsFaulted());
    EXPECT_THROW(open.GetResult(), Engine::NullReferenceException);
}

TEST_F(ScreenManagerTest, CloseAllClosesEveryShownPresenter)
{
    LoadScene();
    auto home = OpenScreen<HomePresenter>();
    auto plain = OpenScreen<PlainPopupPresenter>();
    // Returns nothing to await. The stack and the top are empty at once, while the statuses and
    // parents are checked only after the outros have had their frames.
    manager->CloseAllScreen();
    EXPECT_TRUE(Stack().empty());
    EXPECT_EQ(manager->CurrentActiveScreen().Value(), nullptr);
    Settle();
    EXPECT_EQ(home->GetScreenStatus(), ScreenStatus::Closed);
    EXPECT_EQ(plain->GetScreenStatus(), ScreenStatus::Closed);
    EXPECT_EQ(home->GetViewParent(), manager->CurrentHiddenRoot());
}

TEST(ScreenFlowInstallerTest, TheProjectContainerMakesTheManagerAtStartAndDeclaresTheScreenFlowSignals)
{
    // The scene state is static and this test has no fixture to clear it, so it is reset at both
    // ends.
    Engine::SceneManager::Reset();
    auto project = Engine::DiContainer::Create();
    Engine::SignalBusInstaller::Install(*project);
    project->Bind<Kelvane::Scripts::Assets::IGameAssets>().To<Kelvane::Scripts::Assets::GameAssets>().AsSingle();
    project->Bind<Kelvane::Scripts::ILogService>().To<Kelvane::Scripts::LogService>().AsSingle();
    project->Bind<Kelvane::Scripts::LocalData::KelvaneLocalData>().AsSingle();
    project->Install<Managers::ScreenFlowInstaller>();
    // Installing only records the bindings; the manager appears in the scene when the container
    // starts.
    EXPECT_EQ(Engine::GameObject::FindObjectOfType<Managers::ScreenManager>(), nullptr);
    project->Start();
    auto manager = project->Resolve<Managers::IScreenManager>();
    // The container and the scene must hold the same manager. Two managers would mean two stacks
    // and two subscriptions to each signal.
    EXPECT_EQ(manager.get(), Engine::GameObject::FindObjectOfType<Managers::ScreenManager>());
    EXPECT_EQ(project->Resolve<Managers::SceneDirector>(), project->Resolve<Managers::SceneDirector>());
    EXPECT_TRUE(project->HasBinding<Kelvane::Scripts::Sound::IVantorSoundManager>()) << "for the quit confirmation";
    auto bus = project->Resolve<Engine::SignalBus>();
    EXPECT_TRUE(bus->IsDeclared<Signals::StartLoadingNewSceneSignal>());
    EXPECT_TRUE(bus->IsDeclared<Signals::FinishLoadingNewSceneSignal>());
    EXPECT_TRUE(bus->IsDeclared<Signals::ScreenHideSignal>());
    EXPECT_TRUE(bus->IsDeclared<Signals::PopupBlurBgShowedSignal>());
    // The one subscriber is the manager itself, as the drop to 0 after Dispose shows.
    EXPECT_EQ(bus->SubscriberCount<Signals::ScreenShowSignal>(), 1u);
    // The bus is held by a local pointer, so it can still be asked for its count after the
    // container is disposed.
    project->Dispose();
    EXPECT_EQ(bus->SubscriberCount<Signals::ScreenShowSignal>(), 0u) << "disposing the manager unsubscribes it";
    Engine::SceneManager::Reset();
}
