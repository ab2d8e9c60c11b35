// The mediation stand-in: initialisation, loads with their merges and failures, scripted and on-screen shows of
// each format, rewards in both orders, banners, and a key that never leaves the SDK.
#include "SdkTestSupport.h"

#include "engine/core/Log.h"
#include "engine/sdk/AdOverlay.h"
#include "engine/sdk/LocalAdMediationSdk.h"

#include <gmock/gmock.h>

namespace SdkTesting {
namespace {

using Engine::AdErrorCode;
using Engine::AdFormat;
using Engine::AdInfo;
using Engine::AdLoadScript;
using Engine::AdMediationSettings;
using Engine::AdOverlay;
using Engine::AdShowScript;
using Engine::AdShowStep;
using Engine::LocalAdMediationSdk;
using Engine::LogCapture;
using ::testing::ElementsAre;

// Every callback of every format, as "format:event" texts with what matters of their arguments.
class Recorder {
public:
    // Subscribes to all eight events of each of the four formats. The callbacks keep a pointer to
    // this recorder, so a copy or a moved recorder would not receive their lines.
    explicit Recorder(Engine::IAdMediationSdk& sdk)
    {
        for (AdFormat f : {AdFormat::Banner, AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::AppOpen}) {
            // Captured by value in each callback, because this string is gone at the end of the
            // loop pass while the callbacks run much later.
            std::string name = Engine::ToSettingName(f);
            auto& e = sdk.Events(f);
            keep.push_back(e.Loaded.Subscribe(
                [this, name](std::string unit, AdInfo info) { Add(name + ":loaded " + info.NetworkName); }));
            keep.push_back(e.LoadFailed.Subscribe([this, name](std::string, Engine::AdErrorInfo error) {
                Add(name + ":loadFailed " + std::to_string(error.Code) + " " + error.Message);
            }));
            keep.push_back(e.Displayed.Subscribe([this, name](std::string, AdInfo) { Add(name + ":displayed"); }));
            keep.push_back(e.DisplayFailed.Subscribe([this, name](std::string, Engine::AdErrorInfo error, AdInfo) {
                Add(name + ":displayFailed " + error.Message);
            }));
            keep.push_back(e.Clicked.Subscribe([this, name](std::string, AdInfo) { Add(name + ":clicked"); }));
            keep.push_back(e.Hidden.Subscribe([this, name](std::string, AdInfo) { Add(name + ":hidden"); }));
            keep.push_back(e.ReceivedReward.Subscribe([this, name](std::string, Engine::AdReward reward, AdInfo) {
                Add(name + ":reward " + std::to_string(reward.Amount) + " " + reward.Label);
            }));
            // The placement follows a space even when it is empty, which is why some expected
            // lines end in "revenue " with a trailing blank.
            keep.push_back(e.RevenuePaid.Subscribe(
                [this, name](std::string, AdInfo info) { Add(name + ":revenue " + info.Placement); }));
        }
    }
    std::vector<std::string> Take()
    {
        auto out = std::move(seen);
        // A vector that was moved from has no guaranteed content, so it is cleared to start the
        // next round empty.
        seen.clear();
        return out;
    }

private:
    void Add(std::string text) { seen.push_back(std::move(text)); }
    std::vector<std::string> seen;
    // Connections of every signature; each resets when the recorder goes.
    struct AnyConnection {
        // Deliberately not explicit, so push_back accepts a connection of any type. The shared
        // pointer to void remembers how to destroy the real type, which lets one list hold them
        // all.
        template <class C> AnyConnection(C c) : holder(std::make_shared<C>(std::move(c))) {}
        std::shared_ptr<void> holder;
    };
    // Declared after the list of lines, so it is destroyed first and the connections are gone
    // before the list they write to.
    std::vector<AnyConnection> keep;
};

class AdMediationTest : public SdkTest {
protected:
    void SetUp() override
    {
        SdkTest::SetUp();
        AdMediationSettings settings;
        // The tests step through these delays exactly: 0.5 seconds to initialise, 1 second to
        // load, and 2 seconds of countdown for a rewarded advert.
        settings.initDelay = 0.5;
        settings.interstitial.loadDelay = 1;
        settings.rewarded.loadDelay = 1;
        settings.rewarded.countdown = 2;
        settings.rewarded.rewardLabel = "coins";
        settings.rewarded.rewardAmount = 5;
        // Used when a show names no placement of its own. A name passed to Show takes its place in
        // the revenue report.
        settings.rewarded.placement = "rewarded_main";
        settings.seed = 7;
        sdk = std::make_unique<LocalAdMediationSdk>(settings);
    }
    void TearDown() override
    {
        // Tears down in the reverse order of the set-up: the SDK goes first, while what the base
        // fixture set up is still there.
        sdk.reset();
        SdkTest::TearDown();
    }
    void Initialize()
    {
        sdk->InitializeSdk();
        StepSeconds(0.5);
        // A failed ASSERT leaves only this helper, not the calling test, which then runs on with
        // an SDK that is not ready.
        ASSERT_TRUE(sdk->IsInitialized());
    }
    // Gets an advert ready within two frames. The queued script goes ahead of the settings, so
    // their one-second load delay does not apply. A script passed in must fill, and quickly, or
    // the check at the end fails.
    void LoadNow(AdFormat format, const std::string& unit, AdLoadScript script = {})
    {
        sdk->QueueLoad(format, std::move(script));
        sdk->Load(format, unit);
        Step(2);
        ASSERT_TRUE(sdk->IsReady(format, unit));
    }

    // Held by pointer so that set-up can build it from finished settings and tear-down can destroy
    // it before the base fixture ends.
    std::unique_ptr<LocalAdMediationSdk> sdk;
};

TEST_F(AdMediationTest, InitialisationEndsAfterItsDelayAndNeverInsideTheCall)
{
    int initialised = 0;
    auto connection = sdk->OnSdkInitialized().Subscribe([&] { ++initialised; });
    sdk->SetUserId("USER_ID");
    sdk->InitializeSdk();
    EXPECT_EQ(initialised, 0);
    StepSeconds(0.4);
    EXPECT_EQ(initialised, 0);
    // 0.4 + 0.1 reaches the configured 0.5 seconds, so the callback has to come in this step and
    // not before.
    StepSeconds(0.1);
    EXPECT_EQ(initialised, 1);
    sdk->InitializeSdk(); // once is enough
    StepSeconds(1);
    EXPECT_EQ(initialised, 1);
}

TEST_F(AdMediationTest, TheSdkKeyIsNeverLoggedOrJournaled)
{
    // A key of the accepted length, 86 characters. As it is one letter repeated, searching for
    // four of them also finds a key that was printed only in part.
    const std::string key(86, 'k');
    // Starts before the key is handed over, so that lines written by SetSdkKey itself are captured
    // as well.
    LogCapture log;
    sdk->SetSdkKey(key);
    Initialize();
    sdk->Load(AdFormat::Interstitial, "inter-unit");
    StepSeconds(1);
    sdk->ShowMediationDebugger();
    for (const auto& entry : log.Entries()) {
        EXPECT_EQ(entry.text.find("kkkk"), std::string::npos) << entry.text;
    }
    EXPECT_FALSE(log.Contains("SDK key is missing"));
    EXPECT_EQ(JournalText(LocalAdMediationSdk::JournalName).find("kkkk"), std::string::npos);

    // A wrong key is reported, without showing it.
    LocalAdMediationSdk other;
    other.SetSdkKey("short-secret");
    other.InitializeSdk();
    // The complaint appears on InitializeSdk and states the expected length, never the key that
    // was given.
    EXPECT_TRUE(log.Contains("SDK key is missing or not 86"));
    EXPECT_FALSE(log.Contains("short-secret"));
}

TEST_F(AdMediationTest, LoadsFillFailMergeAndNeedTheSdk)
{
    Recorder rec(*sdk);
    sdk->Load(AdFormat::Interstitial, "inter");
    // The refusal comes as a callback from the frame loop, so frames have to pass before it can be
    // read.
    Step(2);
    EXPECT_THAT(rec.Take(), ElementsAre("interstitial:loadFailed " + std::to_string(AdErrorCode::NotInitialized) +
                                        " The SDK is not initialised"));
    Initialize();

    // From the settings: filled after the load delay; a second request while it loads is merged into it.
    sdk->Load(AdFormat::Interstitial, "inter");
    sdk->Load(AdFormat::Interstitial, "inter");
    StepSeconds(0.9);
    EXPECT_FALSE(sdk->IsReady(AdFormat::Interstitial, "inter"));
    StepSeconds(0.1);
    // Exactly one line for two requests shows the merge. The time also runs from the first
    // request: 0.9 + 0.1 = 1 second.
    EXPECT_THAT(rec.Take(), ElementsAre("interstitial:loaded StandInNetwork"));
    EXPECT_TRUE(sdk->IsReady(AdFormat::Interstitial, "inter"));
    // Readiness depends on format and unit together, so the same unit name under another format is
    // not ready.
    EXPECT_FALSE(sdk->IsReady(AdFormat::Rewarded, "inter"));
    ASSERT_TRUE(sdk->GetAdInfo("inter").has_value());
    EXPECT_EQ(sdk->GetAdInfo("inter")->AdFormat, "INTER");
    sdk->Load(AdFormat::Interstitial, "inter"); // already loaded: nothing new
    Step(2);
    EXPECT_TRUE(rec.Take().empty());

    // Scripted ahead of the settings: a failure with its message.
    sdk->QueueLoad(AdFormat::Rewarded, {.fill = false, .delay = 0.2, .message = "No fill today"});
    sdk->Load(AdFormat::Rewarded, "reward");
    StepSeconds(0.2);
    EXPECT_THAT(rec.Take(), ElementsAre("rewarded:loadFailed 204 No fill today"));
    EXPECT_FALSE(sdk->GetAdInfo("reward").has_value());
}

TEST_F(AdMediationTest, TheFillRateDecidesLoadsThatNoScriptDecides)
{
    Initialize();
    AdMediationSettings settings = sdk->Settings();
    // With a rate of 0 no load can fill, so the outcome does not depend on chance. The load delay
    // of 1 second still applies.
    settings.interstitial.fillRate = 0;
    settings.interstitial.failureMessage = "Nothing to show";
    sdk->Configure(settings);
    Recorder rec(*sdk);
    sdk->Load(AdFormat::Interstitial, "inter");
    StepSeconds(1);
    EXPECT_THAT(rec.Take(), ElementsAre("interstitial:loadFailed 204 Nothing to show"));
}

TEST_F(AdMediationTest, ScriptedShowsPlayTheirCallbacksOnePerFrame)
{
    Initialize();
    Recorder rec(*sdk);
    struct Case {
        AdFormat format;
        std::vector<AdShowStep> steps;
        std::vector<std::string> expected;
    };
    // A Displayed step also brings the revenue callback, so such a show yields one line more than
    // it has steps. In the last case the failed display ends the show, and the Hidden step after
    // it is not reported.
    const Case cases[] = {
        {AdFormat::Interstitial,
         {AdShowStep::Displayed, AdShowStep::Clicked, AdShowStep::Hidden},
         {"interstitial:displayed", "interstitial:revenue ", "interstitial:clicked", "interstitial:hidden"}},
        {AdFormat::Rewarded,
         {AdShowStep::Displayed, AdShowStep::Reward, AdShowStep::Hidden},
         {"rewarded:displayed", "rewarded:revenue rewarded_main", "rewarded:reward 5 coins", "rewarded:hidden"}},
        // Some networks report the reward after the close.
        {AdFormat::Rewarded,
         {AdShowStep::Displayed, AdShowStep::Hidden, AdShowStep::Reward},
         {"rewarded:displayed", "rewarded:revenue rewarded_main", "rewarded:hidden", "rewarded:reward 5 coins"}},
        {AdFormat::AppOpen, {AdShowStep::DisplayFailed, AdShowStep::Hidden}, {"appOpen:displayFailed Broken"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Engine::ToSettingName(c.format));
        LoadNow(c.format, "unit");
        // Throws away the "loaded" line, so only the callbacks of the show are compared.
        rec.Take();
        // The second value is the message for a DisplayFailed step. Shows without that step never
        // report it.
        sdk->QueueShow(c.format, {c.steps, "Broken"});
        sdk->Show(c.format, "unit");
        EXPECT_TRUE(sdk->IsShowing());
        EXPECT_FALSE(sdk->IsReady(c.format, "unit")); // the show took the advert
        EXPECT_TRUE(rec.Take().empty());              // nothing inside the call
        // One frame for each step and one more: a show of three steps gets four frames.
        Step(static_cast<int>(c.steps.size()) + 1);
        EXPECT_EQ(rec.Take(), c.expected);
        EXPECT_FALSE(sdk->IsShowing());
        EXPECT_FALSE(AdOverlay::IsPresenting()); // scripted shows draw nothing
    }
}

TEST_F(AdMediationTest, ShowingWithoutAReadyAdvertFailsToDisplayInTheNextFrame)
{
    Initialize();
    Recorder rec(*sdk);
    sdk->Show(AdFormat::Interstitial, "inter");
    EXPECT_TRUE(rec.Take().empty());
    Step();
    // The request is answered with a failed display instead of waiting for a load, and no show is
    // left open afterwards.
    EXPECT_THAT(rec.Take(), ElementsAre("interstitial:displayFailed The advert is not ready"));
    EXPECT_FALSE(sdk->IsShowing());
}

TEST_F(AdMediationTest, AnInterstitialOnScreenClosesWithItsCloseButton)
{
    Initialize();
    // The placement given here comes back in the revenue report. The recorder is created only
    // after this load, so it does not hear the "loaded" callback.
    LoadNow(AdFormat::Interstitial, "inter", {.networkName = "NetA", .revenue = 0.02, .placement = "level_end"});
    Recorder rec(*sdk);
    sdk->Show(AdFormat::Interstitial, "inter");
    // The overlay is up as soon as Show returns, while the displayed callback waits for the next
    // frame.
    EXPECT_EQ(AdOverlay::TopTitle(), "Interstitial advert");
    Step();
    EXPECT_THAT(rec.Take(), ElementsAre("interstitial:displayed", "interstitial:revenue level_end"));
    // Presses on the overlay report at once: no frame passes between a press and the line it must
    // produce.
    ASSERT_TRUE(AdOverlay::PressLearnMore());
    EXPECT_THAT(rec.Take(), ElementsAre("interstitial:clicked"));
    ASSERT_TRUE(AdOverlay::PressClose());
    EXPECT_THAT(rec.Take(), ElementsAre("interstitial:hidden"));
    EXPECT_FALSE(AdOverlay::IsPresenting());
    EXPECT_FALSE(sdk->IsShowing());

    // The unit loads again after the close.
    sdk->Load(AdFormat::Interstitial, "inter");
    // No script is queued for this load, so the full second from the settings has to pass.
    StepSeconds(1);
    EXPECT_TRUE(sdk->IsReady(AdFormat::Interstitial, "inter"));
}

TEST_F(AdMediationTest, ARewardedAdvertOnScreenPaysWhenItsCountdownEndsAndNotWhenClosedEarly)
{
    Initialize();
    Recorder rec(*sdk);

    LoadNow(AdFormat::Rewarded, "reward");
    rec.Take();
    // The placement "shop" replaces "rewarded_main" from the settings for this show alone.
    sdk->Show(AdFormat::Rewarded, "reward", "shop");
    StepSeconds(1);
    ASSERT_TRUE(AdOverlay::PressClose()); // after 1 of its 2 seconds
    EXPECT_THAT(rec.Take(), ElementsAre("rewarded:displayed", "rewarded:revenue shop", "rewarded:hidden"));

    // The first show used up its advert even though it was closed early, so another has to be
    // loaded.
    LoadNow(AdFormat::Rewarded, "reward");
    rec.Take();
    sdk->Show(AdFormat::Rewarded, "reward");
    // Runs the whole countdown of 2 seconds. The reward arrives while the advert is still open,
    // before the close button is pressed.
    StepSeconds(2);
    EXPECT_THAT(rec.Take(),
                ElementsAre("rewarded:displayed", "rewarded:revenue rewarded_main", "rewarded:reward 5 coins"));
    ASSERT_TRUE(AdOverlay::PressClose());
    EXPECT_THAT(rec.Take(), ElementsAre("rewarded:hidden"));

    // The order some networks use: the reward after the close.
    AdMediationSettings settings = sdk->Settings();
    settings.rewardAfterHidden = true;
    sdk->Configure(settings);
    LoadNow(AdFormat::Rewarded, "reward");
    rec.Take();
    sdk->Show(AdFormat::Rewarded, "reward");
    StepSeconds(2);
    // The countdown has ended and the reward is earned, but it is held back until the advert
    // closes.
    EXPECT_THAT(rec.Take(), ElementsAre("rewarded:displayed", "rewarded:revenue rewarded_main"));
    ASSERT_TRUE(AdOverlay::PressClose());
    EXPECT_THAT(rec.Take(), ElementsAre("rewarded:hidden", "rewarded:reward 5 coins"));
}

TEST_F(AdMediationTest, ABannerShowsOnceLoadedReportsRevenueAndRetriesAFailedLoad)
{
    Initialize();
    Recorder rec(*sdk);
    // Fails only the first load. The retry finds no script and follows the settings.
    sdk->QueueLoad(AdFormat::Banner, {.fill = false, .delay = 0.5});
    sdk->CreateBanner("banner", Engine::BannerPosition::BottomCenter);
    sdk->SetBannerBackgroundColor("banner", Engine::Color::Black());
    // Called before anything has loaded. The wish to show is remembered, and the banner appears by
    // itself once a load succeeds.
    sdk->ShowBanner("banner");
    StepSeconds(0.5);
    EXPECT_THAT(rec.Take(), ElementsAre("banner:loadFailed 204 No fill"));
    EXPECT_FALSE(sdk->IsBannerShowing("banner"));
    EXPECT_FALSE(AdOverlay::IsBannerShowing());

    // The retry starts after its waiting time and then needs the normal load delay, so both are
    // added. Nobody calls Load for a banner: creating it starts the first load, and the retry
    // follows from the failure.
    StepSeconds(LocalAdMediationSdk::BannerRetrySeconds + sdk->Settings().banner.loadDelay);
    EXPECT_THAT(rec.Take(), ElementsAre("banner:loaded StandInNetwork", "banner:revenue "));
    EXPECT_TRUE(sdk->IsBannerShowing("banner"));
    EXPECT_TRUE(AdOverlay::IsBannerShowing());

    sdk->HideBanner("banner");
    EXPECT_FALSE(AdOverlay::IsBannerShowing());
    sdk->ShowBanner("banner");
    // Showing a hidden banner again reports revenue once more but no new load, since the loaded
    // advert was kept.
    EXPECT_THAT(rec.Take(), ElementsAre("banner:revenue "));
    EXPECT_TRUE(AdOverlay::IsBannerShowing());
}

TEST_F(AdMediationTest, EveryCallbackGoesToTheJournal)
{
    Initialize();
    LoadNow(AdFormat::Interstitial, "inter");
    sdk->QueueShow(AdFormat::Interstitial, {{AdShowStep::Displayed, AdShowStep::Hidden}});
    sdk->Show(AdFormat::Interstitial, "inter");
    // Two steps and one more frame, as in the scripted shows above.
    Step(3);
    std::vector<std::string> entries;
    for (const auto& line : JournalLines(LocalAdMediationSdk::JournalName)) {
        // A journal line is either a call made to the SDK or a callback it sent. The word "call"
        // is put before the first kind, so a request and its answer stay apart in the list.
        entries.push_back(line.contains("call") ? "call " + line["call"].get<std::string>()
                                                : line["callback"].get<std::string>());
    }
    // Queueing scripts and asking for readiness leave no entries, although LoadNow does both. The
    // calls that appear are InitializeSdk, Load and Show.
    EXPECT_THAT(entries, ElementsAre("call InitializeSdk", "SdkInitialized", "call Load", "Loaded", "call Show",
                                     "Displayed", "RevenuePaid", "Hidden"));
}

} // namespace
} // namespace SdkTesting
