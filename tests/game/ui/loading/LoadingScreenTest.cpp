// The loading screen over the real screen flow: its bar fills in 6 s for the launch and 2 s for a level, the
// percentage follows, and the done action runs once the bar is full. A frame half-way is kept under the build
// folder (loading.png).
#include "tests/game/ui/GameScreensStage.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/ui/loading/LoadingScreenPresenter.h"

#include <gtest/gtest.h>

using namespace GameScreensTesting;
using UI::Screen::LoadingScreenModel;
using UI::Screen::LoadingScreenPresenter;
using UI::Screen::LoadingType;

namespace {

// Times the loading bar by opening the screen with a loading type and stepping frames until its
// done action runs. Make builds the scene and must come before Open, which awaits the opening and
// returns the game time as the bar's start. The done action writes its count, its time and the log
// state into the fixture, and the tests compare these with the start. The percentage rounding is
// checked apart from the screen, through a static function.
class LoadingScreenTest : public GameScreensTest {
protected:
    void SetUp() override
    {
        GameScreensTest::SetUp();
        UI::Screen::LoadingScreenView::RegisterType();
    }
    void Make(bool draw = false)
    {
        Build(R"({"template": "LoadingScreenView"})",
              [](Engine::DiContainer& scene) {
                  Kelvane::Scripts::Utilities::Extension::InjectionUtils::InitScreenManually<LoadingScreenPresenter>(
                      scene);
              },
              draw);
    }
    // Opens the screen with `type`; the done action notes the time it ran. Gives the time the bar started.
    double Open(LoadingType type)
    {
        auto model = std::make_shared<LoadingScreenModel>();
        model->LoadingType = type;
        model->LoadingDoneAction = [this] {
            ++done;
            doneAt = Engine::Time::GameTime();
            // The log is looked at while the action runs, so this is true just when the line was
            // written before the action.
            loggedFirst = log.Contains("Loading game done");
        };
        screen = stage->Await(stage->manager->OpenScreen<LoadingScreenPresenter, LoadingScreenModel>(model));
        return Engine::Time::GameTime();
    }
    std::string Percent() const { return screen->View->PercentTxt()->GetText(); }

    Engine::LogCapture log;
    std::shared_ptr<LoadingScreenPresenter> screen;
    int done = 0;
    double doneAt = 0;
    bool loggedFirst = false;
};

TEST_F(LoadingScreenTest, TheLaunchBarFillsInSixSecondsAndThenHandsOver)
{
    Make();
    const double start = Open(LoadingType::Logo);
    // 180 frames are 3 s, half of the launch time: the bar has moved but the action must not have
    // run.
    stage->Step(180);
    EXPECT_EQ(done, 0);
    EXPECT_NE(Percent(), "Loading: 0%");
    // 400 frames is a ceiling that turns a bar that never fills into a failure instead of an
    // endless wait.
    ASSERT_TRUE(stage->RunUntil([&] { return done > 0; }, 400));
    // Two frames of tolerance, as the end can be seen only on a frame boundary.
    EXPECT_NEAR(doneAt - start, LoadingScreenPresenter::LogoSeconds, 2.0 / 60);
    EXPECT_TRUE(loggedFirst) << "\"Loading game done\" comes first";
    EXPECT_EQ(Percent(), "Loading: 100%");
    EXPECT_TRUE(screen->IsLoadGameDone());
    // Half a second more shows that a full bar does not run the action again.
    stage->Step(30);
    EXPECT_EQ(done, 1);
}

TEST_F(LoadingScreenTest, ALevelsBarFillsInTwoSeconds)
{
    Make(true);
    const double start = Open(LoadingType::Game);
    // 50 of about 120 frames, so the picture shows a partly filled bar.
    stage->Step(50);
    Shoot("loading");
    ASSERT_TRUE(stage->RunUntil([&] { return done > 0; }, 400));
    EXPECT_NEAR(doneAt - start, LoadingScreenPresenter::GameSeconds, 2.0 / 60);
}

TEST_F(LoadingScreenTest, AnUnknownTypeFailsAndHandsOverNothing)
{
    Make();
    EXPECT_THROW(Open(static_cast<LoadingType>(7)), Engine::ArgumentOutOfRangeException);
    // The exception leaves Open before screen is assigned, so the presenter is fetched here by
    // type.
    screen = stage->Await(stage->manager->GetScreen<LoadingScreenPresenter>());
    // 150 frames are 2.5 s, longer than a level's bar takes, so a bar started by mistake would
    // have finished.
    stage->Step(150);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(screen->View->GameLoadingSld()->Value(), 0);
}

TEST(LoadingPercentTest, HalvesGoToTheEvenPercent)
{
    // 0.125 and 0.375 are exact in binary, so 12.5 and 37.5 are true ties: they go to the even 12
    // and 38. 0.504 gives 50.4, which is no tie and rounds to 50.
    const std::pair<float, const char*> cases[] = {{0.125f, "Loading: 12%"},
                                                   {0.375f, "Loading: 38%"},
                                                   {1.0f, "Loading: 100%"},
                                                   {0.0f, "Loading: 0%"},
                                                   {0.504f, "Loading: 50%"}};
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(LoadingScreenPresenter::PercentText(value), text) << value;
    }
}

} // namespace
