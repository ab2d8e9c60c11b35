// The second app-open path: the remote switch, its clock (background, its own adverts, the close of other
// adverts), the hand-over of the SDK's worker-thread reports, one reload per close and none after a failure.
#include "PublishingTestSupport.h"

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/sdk/AdOverlay.h"
#include "game/model/signals/AdsShowDoneSignal.h"
#include "game/publishing/AppOpenAdLauncher.h"

namespace PublishingTesting {
namespace {

using Engine::AdOverlay;
using Engine::Application;
using Publishing::AppOpenAdLauncher;

class AppOpenAdLauncherTest : public PublishingTest {
protected:
    // The launcher made, injected and started, with its first advert loaded.
    AppOpenAdLauncher& Launcher()
    {
        auto& launcher = Engine::GameObject::Create("AppOpenAdLauncher").AddComponent<AppOpenAdLauncher>();
        launcher.Init(remoteConfig, bus, appOpenSdk, settings);
        handle = launcher;
        EXPECT_TRUE(StepUntil([&] { return launcher.HasAppOpenAd(); }));
        return launcher;
    }
    // Background for `seconds` of the wall clock, then foreground and the frame after it.
    void Away(double seconds)
    {
        Application::NotifyPause(true);
        Advance(seconds);
        Application::NotifyPause(false);
        Step(2);
    }

    Engine::Handle<AppOpenAdLauncher> handle;
};

TEST_F(AppOpenAdLauncherTest, NothingShowsWhileTheRemoteSwitchIsOff)
{
    AppOpenAdLauncher& launcher = Launcher();
    EXPECT_EQ(launcher.AdsUnitID(), "launcher-unit"); // from the settings
    Away(3600);
    EXPECT_FALSE(AdOverlay::IsPresenting());
    EXPECT_FALSE(launcher.IsShowingAppOpenAd());
}

TEST_F(AppOpenAdLauncherTest, AnAdvertComesBackWithTheApplicationOnlyAfterTheCappingTimeAway)
{
    FetchRemote(R"({"open_ad_on_off": true, "open_ad_capping_time": 30})");
    AppOpenAdLauncher& launcher = Launcher();

    Away(10);
    EXPECT_FALSE(AdOverlay::IsPresenting());
    Away(30); // not more than 30
    EXPECT_FALSE(AdOverlay::IsPresenting());
    Away(30.5);
    EXPECT_TRUE(AdOverlay::IsPresenting());
    EXPECT_TRUE(launcher.IsShowingAppOpenAd());
    EXPECT_EQ(launcher.LastTimePauseGame(), Publishing::LocalClock::Now());

    // Closing it: the dismissal comes from a worker and reaches the main thread; exactly one new load.
    int loadsBefore = appOpenSdk->LoadCount();
    ASSERT_TRUE(AdOverlay::PressClose());
    ASSERT_TRUE(StepUntil([&] { return !launcher.IsShowingAppOpenAd() && launcher.HasAppOpenAd(); }));
    Step(5);
    EXPECT_EQ(appOpenSdk->LoadCount(), loadsBefore + 1);
}

TEST_F(AppOpenAdLauncherTest, TheCloseOfAnotherAdvertRestartsTheClock)
{
    FetchRemote(R"({"open_ad_on_off": true, "open_ad_capping_time": 30})");
    AppOpenAdLauncher& launcher = Launcher();
    Advance(100);
    bus->Fire<Signals::Ads::AdsShowDoneSignal>();
    EXPECT_EQ(launcher.LastTimePauseGame(), Publishing::LocalClock::Now());
    EXPECT_FALSE(launcher.IsAppOpenAdAvailable());
    Advance(31);
    EXPECT_TRUE(launcher.IsAppOpenAdAvailable());
}

TEST_F(AppOpenAdLauncherTest, AFailedShowDropsTheAdvertAndLoadsNoOther)
{
    FetchRemote(R"({"open_ad_on_off": true, "open_ad_capping_time": 0})");
    AppOpenAdLauncher& launcher = Launcher();
    int loads = appOpenSdk->LoadCount();
    appOpenSdk->QueueShow({.presents = false});
    Away(1);
    ASSERT_TRUE(StepUntil([&] { return !launcher.HasAppOpenAd(); }));
    EXPECT_FALSE(launcher.IsShowingAppOpenAd());
    Step(5);
    EXPECT_EQ(appOpenSdk->LoadCount(), loads);
    Away(1);
    EXPECT_FALSE(AdOverlay::IsPresenting());
}

TEST_F(AppOpenAdLauncherTest, AFailedLoadIsLoggedAndNotRetried)
{
    Engine::LogCapture log;
    appOpenSdk->QueueLoad({.fill = false, .message = "No fill"});
    auto& launcher = Engine::GameObject::Create("AppOpenAdLauncher").AddComponent<AppOpenAdLauncher>();
    launcher.Init(remoteConfig, bus, appOpenSdk, settings);
    EXPECT_TRUE(StepUntil([&] { return log.Contains("Failed to load the ad. (reason: No fill)"); }));
    Step(10);
    EXPECT_FALSE(launcher.HasAppOpenAd());
    EXPECT_EQ(appOpenSdk->LoadCount(), 0);
}

TEST_F(AppOpenAdLauncherTest, AReportThatArrivesAfterTheLauncherHasGoneDoesNothing)
{
    FetchRemote(R"({"open_ad_on_off": true, "open_ad_capping_time": 0})");
    AppOpenAdLauncher& launcher = Launcher();
    Away(1);
    ASSERT_TRUE(launcher.IsShowingAppOpenAd());
    ASSERT_TRUE(AdOverlay::PressClose()); // the report is on its way from a worker
    Engine::DestroyImmediate(&launcher.gameObject());
    Step(5);
    EXPECT_FALSE(handle.IsAlive());
}

} // namespace
} // namespace PublishingTesting
