// The second advert SDK's stand-in: initialisation and advert ends reported from worker threads, loads on the
// main thread, the application's background and foreground changes, and adverts shown, closed and destroyed.
#include "SdkTestSupport.h"

#include "engine/async/MainThread.h"
#include "engine/sdk/AdOverlay.h"
#include "engine/sdk/LocalAppOpenAdSdk.h"

namespace SdkTesting {
namespace {

using Engine::AdErrorInfo;
using Engine::AdOverlay;
using Engine::AppOpenAd;
using Engine::AppOpenSdkSettings;
using Engine::AppState;
using Engine::LocalAppOpenAdSdk;
using Engine::MainThread;
using Engine::ScreenOrientation;

class AppOpenAdSdkTest : public SdkTest {
protected:
    void SetUp() override
    {
        SdkTest::SetUp();
        AppOpenSdkSettings settings;
        // Neither delay is zero, so initialisation is still open when Initialize returns, which
        // the first test checks before it steps any frames.
        settings.initDelay = 0.25;
        settings.loadDelay = 0.5;
        sdk = std::make_unique<LocalAppOpenAdSdk>(settings);
    }
    void TearDown() override
    {
        // Callbacks are run from the worker pool, so it is drained before the SDK is destroyed and
        // no job of this test reaches into the next one.
        Engine::ThreadPool::Main().WaitIdle();
        sdk.reset();
        SdkTest::TearDown();
    }
    void Initialize()
    {
        // The callback writes this local from a worker thread, hence the atomic. Waiting here also
        // keeps the local alive until the callback has run. A failed assertion leaves this helper,
        // not the calling test.
        std::atomic<bool> done = false;
        sdk->Initialize([&done] { done = true; });
        ASSERT_TRUE(StepUntil([&] { return done.load(); }));
    }
    // Steps frames until the advert arrives and returns null if none did, so callers check the
    // pointer before using it. The error is ignored. The local needs no lock because load answers
    // come on the main thread, the one that steps the frames.
    std::shared_ptr<AppOpenAd> Load()
    {
        std::shared_ptr<AppOpenAd> loaded;
        sdk->LoadAppOpenAd("open-unit", ScreenOrientation::Portrait,
                           [&](std::shared_ptr<AppOpenAd> ad, std::optional<AdErrorInfo>) { loaded = ad; });
        StepUntil([&] { return loaded != nullptr; });
        return loaded;
    }

    std::unique_ptr<LocalAppOpenAdSdk> sdk;
};

TEST_F(AppOpenAdSdkTest, InitialisationEndsOnAWorkerAndLoadsAnswerOnTheMainThread)
{
    // Starts as true so that only the callback can make it false. The callback stores it before
    // done, so once done is seen the thread answer is final.
    std::atomic<bool> onMain = true;
    std::atomic<bool> done = false;
    sdk->Initialize([&] {
        onMain = MainThread::IsCurrent();
        done = true;
    });
    EXPECT_FALSE(done.load());
    ASSERT_TRUE(StepUntil([&] { return done.load(); }));
    EXPECT_FALSE(onMain.load());

    bool answeredOnMain = false;
    std::optional<AdErrorInfo> error;
    std::shared_ptr<AppOpenAd> ad;
    // The queued answer governs the next load: no advert, and 0.1 s in place of the configured 0.5
    // s. That is why stepping 0.1 s is enough below.
    sdk->QueueLoad({.fill = false, .delay = 0.1, .message = "Nothing"});
    sdk->LoadAppOpenAd("open-unit", ScreenOrientation::Portrait,
                       [&](std::shared_ptr<AppOpenAd> loaded, std::optional<AdErrorInfo> e) {
                           answeredOnMain = MainThread::IsCurrent();
                           ad = loaded;
                           error = e;
                       });
    StepSeconds(0.1);
    EXPECT_TRUE(answeredOnMain);
    EXPECT_EQ(ad, nullptr);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->Message, "Nothing");

    // The queued answer is used up by now, so this load follows the settings again and brings an
    // advert.
    EXPECT_NE(Load(), nullptr);
    // Two loads were requested by this point and the expected count is 1, so this is not a count
    // of requests.
    EXPECT_EQ(sdk->LoadCount(), 1);
}

TEST_F(AppOpenAdSdkTest, ALoadBeforeInitialisationFails)
{
    std::optional<AdErrorInfo> error;
    // Initialize is deliberately not called, and the refusal comes through the load callback as an
    // error code.
    sdk->LoadAppOpenAd("open-unit", ScreenOrientation::Portrait,
                       [&](std::shared_ptr<AppOpenAd>, std::optional<AdErrorInfo> e) { error = e; });
    Step(2);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->Code, Engine::AdErrorCode::NotInitialized);
}

TEST_F(AppOpenAdSdkTest, TheApplicationsBackgroundAndForegroundAreReported)
{
    Initialize();
    std::vector<AppState> states;
    auto connection = sdk->AppStateChanged().Subscribe([&](AppState s) { states.push_back(s); });
    // No frame is stepped between these calls and the comparison, so the handler has to run inside
    // NotifyPause. A pause of true gives Background and false gives Foreground.
    Engine::Application::NotifyPause(true);
    Engine::Application::NotifyPause(false);
    EXPECT_EQ(states, (std::vector<AppState>{AppState::Background, AppState::Foreground}));
}

TEST_F(AppOpenAdSdkTest, AnAdvertOnScreenReportsItsDismissalFromAWorker)
{
    Initialize();
    auto ad = Load();
    ASSERT_NE(ad, nullptr);
    std::atomic<bool> dismissed = false;
    std::atomic<bool> onMain = true;
    // Set before Show so that the dismissal cannot be missed. It runs on a worker, so both flags
    // are atomic, and dismissed is stored last because the test waits on it.
    ad->SetOnAdDidDismissFullScreenContent([&] {
        onMain = MainThread::IsCurrent();
        dismissed = true;
    });
    ad->Show();
    EXPECT_EQ(AdOverlay::TopTitle(), "App-open advert");
    ASSERT_TRUE(AdOverlay::PressClose());
    ASSERT_TRUE(StepUntil([&] { return dismissed.load(); }));
    EXPECT_FALSE(onMain.load());

    // Shown once only: a second show fails to present.
    std::atomic<bool> failed = false;
    // The same advert object still takes handlers after its dismissal. The second Show reports its
    // failure through this one, from outside the call, so the test waits for it.
    ad->SetOnAdFailedToPresentFullScreenContent([&](AdErrorInfo) { failed = true; });
    ad->Show();
    EXPECT_TRUE(StepUntil([&] { return failed.load(); }));
    EXPECT_FALSE(AdOverlay::IsPresenting());
}

TEST_F(AppOpenAdSdkTest, DestroyTakesTheAdvertOffTheScreenAndDropsItsHandlers)
{
    Initialize();
    auto ad = Load();
    ASSERT_NE(ad, nullptr);
    std::atomic<int> calls = 0;
    ad->SetOnAdDidDismissFullScreenContent([&] { ++calls; });
    ad->Show();
    ASSERT_TRUE(AdOverlay::IsPresenting());
    // The advert is destroyed while still on screen, with no close pressed. It must be gone at
    // once: the two checks below run before any frame is stepped.
    ad->Destroy();
    EXPECT_TRUE(ad->IsDestroyed());
    EXPECT_FALSE(AdOverlay::IsPresenting());
    // A dismissal is reported from a worker, so a wrong call could arrive late. Three frames and a
    // drained pool give it time to show; without them a count of zero would prove little.
    Step(3);
    Engine::ThreadPool::Main().WaitIdle();
    EXPECT_EQ(calls.load(), 0);
}

TEST_F(AppOpenAdSdkTest, ScriptedAndConfiguredShowsFailToPresent)
{
    Initialize();
    // The scripted round has to come first. Configure leaves its failure message in the settings,
    // so in the opposite order the scripted round would fail because of the settings and prove
    // nothing about QueueShow.
    for (bool fromSettings : {false, true}) {
        SCOPED_TRACE(fromSettings);
        if (fromSettings) {
            // Starts from a copy of the current settings, so the delays stay as SetUp chose them
            // and only the failure message changes.
            AppOpenSdkSettings settings = sdk->Settings();
            settings.presentFailureMessage = "No activity";
            sdk->Configure(settings);
        } else {
            sdk->QueueShow({.presents = false, .failureMessage = "No activity"});
        }
        auto ad = Load();
        ASSERT_NE(ad, nullptr);
        // The handler writes a string from another thread, which an atomic flag cannot cover. The
        // polling lambda takes the lock anew at each check, so the handler can get in between two
        // checks.
        std::mutex mutex;
        std::string message;
        ad->SetOnAdFailedToPresentFullScreenContent([&](AdErrorInfo e) {
            std::lock_guard lock(mutex);
            message = e.Message;
        });
        ad->Show();
        EXPECT_FALSE(AdOverlay::IsPresenting());
        ASSERT_TRUE(StepUntil([&] {
            std::lock_guard lock(mutex);
            return !message.empty();
        }));
        std::lock_guard lock(mutex);
        EXPECT_EQ(message, "No activity");
    }
}

} // namespace
} // namespace SdkTesting
