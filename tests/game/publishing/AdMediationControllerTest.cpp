// The mediation bridge: each format through the scripted stand-in (load, failure and retry, show, close,
// reward), the interstitial spacing, both app-open paths, the revenue reports, and the mended ends: a failed
// show ends like a close, a reward is paid once whatever the order, the revenue record describes its own advert.
#include "PublishingTestSupport.h"

#include "engine/platform/Application.h"
#include "game/model/signals/AdsShowDoneSignal.h"
#include "game/model/signals/SetLastTimeShowInterSignal.h"

#include <gmock/gmock.h>

namespace PublishingTesting {
namespace {

using Engine::AdFormat;
using Engine::AdShowStep;
using Engine::AnalyticsEvent;
using ::testing::ElementsAre;

class AdMediationControllerTest : public PublishingWorld {
protected:
    // The close signals as they fire, in order.
    void RecordCloseSignals()
    {
        // Both signals write into one list, so a test can check their order and not just that each
        // came.
        subscriptions.push_back(
            bus->SubscribeScoped<Signals::Ads::AdsShowDoneSignal>([this] { closes.push_back("AdsShowDone"); }));
        subscriptions.push_back(
            bus->SubscribeScoped<Signals::SetLastTimeShowInterSignal>([this] { closes.push_back("SetLastTime"); }));
    }
    // The frames of the stand-in's load requests of a format.
    static std::vector<int64_t> LoadFrames(const char* format)
    {
        std::vector<int64_t> frames;
        for (const auto& line : JournalLines(Engine::LocalAdMediationSdk::JournalName)) {
            // A line without a call counts as no load, and the format is looked up after that test
            // because other lines need not carry one.
            if (line.value("call", "") == "Load" && line["format"] == format) {
                frames.push_back(line["frame"].get<int64_t>());
            }
        }
        return frames;
    }
    // Waits in frames of 1/60 s between the loads, in seconds.
    static std::vector<double> LoadGaps(const char* format)
    {
        std::vector<int64_t> frames = LoadFrames(format);
        std::vector<double> gaps;
        // Starting at 1 gives one gap fewer than loads, and none for an empty or single-entry
        // list. Loads in frames 10 and 130 give 120 / 60 = 2 seconds.
        for (size_t i = 1; i < frames.size(); ++i) {
            gaps.push_back(static_cast<double>(frames[i] - frames[i - 1]) / 60.0);
        }
        return gaps;
    }
    std::vector<AnalyticsEvent> EventsNamed(std::string_view prefix) const
    {
        std::vector<AnalyticsEvent> out;
        for (const auto& e : analyticsSdk->Events()) {
            // Matches by prefix: a full name picks one kind of event, while "ads_reward_" gathers
            // the whole family in the order sent.
            if (e.name.starts_with(prefix)) {
                out.push_back(e);
            }
        }
        return out;
    }

    std::vector<std::string> closes;
    // Declared after the list the callbacks write to, so the subscriptions are released first and
    // no signal can reach a list that is gone.
    std::vector<Engine::ScopedSignalSubscription> subscriptions;
};

// A wait of `seconds` as measured: the retry's delay, give or take the frame of the failed load.
::testing::Matcher<double> About(double seconds)
{
    // Never shorter than the delay and up to two frames longer; the extra half frame absorbs
    // rounding. For 2 seconds that allows 2 to about 2.04.
    return ::testing::AllOf(::testing::Ge(seconds), ::testing::Le(seconds + 2.5 / 60));
}

TEST_F(AdMediationControllerTest, FailedLoadsAreRetriedAfterGrowingDelaysUntilOneFills)
{
    const std::pair<AdFormat, const char*> formats[] = {
        {AdFormat::Interstitial, "interstitial"}, {AdFormat::Rewarded, "rewarded"}, {AdFormat::AppOpen, "appOpen"}};
    // All three formats fail side by side, which would show a retry count or timer shared between
    // them.
    for (const auto& [format, name] : formats) {
        for (int i = 0; i < 7; ++i) {
            mediation->QueueLoad(format, {.fill = false});
        }
    }
    Build();
    // The first load already fails during the set-up, so one attempt is counted before any time is
    // stepped.
    EXPECT_EQ(Bridge().RetryAttempt(), 1);
    // The delay doubles from 2 and stays at 64 from the sixth failure on. The seven waits add up
    // to 190 seconds; the last second covers the frames each retry may lose.
    StepSeconds(2 + 4 + 8 + 16 + 32 + 64 + 64 + 1);
    for (const auto& [format, name] : formats) {
        SCOPED_TRACE(name);
        EXPECT_THAT(LoadGaps(name),
                    ElementsAre(About(2), About(4), About(8), About(16), About(32), About(64), About(64)));
    }
    // The eighth load filled: the counts start again.
    EXPECT_EQ(Bridge().RetryAttempt(), 0);
    EXPECT_EQ(Bridge().RetryAttemptReward(), 0);
    EXPECT_EQ(Bridge().RetryAttemptAppOpen(), 0);

    // After a fill, the next failure waits 2 seconds again.
    mediation->QueueShow(AdFormat::Interstitial, {{AdShowStep::Displayed, AdShowStep::Hidden}});
    mediation->QueueLoad(AdFormat::Interstitial, {.fill = false});
    Bridge().ShowInterstital();
    // Room for the show, the failed load and the 2-second wait, but not for a 4-second one, which
    // a count left standing would ask for.
    StepSeconds(3);
    EXPECT_EQ(Bridge().RetryAttempt(), 0);
    EXPECT_THAT(LoadGaps("interstitial").back(), About(2));
}

TEST_F(AdMediationControllerTest, LoadFailuresAreLoggedWithTheirMessageAndTheLastRewardedPlacement)
{
    mediation->QueueLoad(AdFormat::Interstitial, {.fill = false, .message = "Network timeout"});
    mediation->QueueLoad(AdFormat::Rewarded, {.fill = false, .message = "No fill"});
    // The failures happen during the set-up, so its events have to stay in the record for the
    // checks below.
    Build(true);
    // No rewarded advert has loaded yet: the placement is empty, and the retry still comes.
    EXPECT_THAT(EventsNamed("ad_inter_fail"),
                ElementsAre(AnalyticsEvent{"ad_inter_fail", {{"errormsg", std::string("Network timeout")}}}));
    // One failed rewarded load sends two events of the same name, first the message and then the
    // placement; an interstitial failure sends the message alone.
    EXPECT_THAT(EventsNamed("ads_reward_fail"),
                ElementsAre(AnalyticsEvent{"ads_reward_fail", {{"errormsg", std::string("No fill")}}},
                            AnalyticsEvent{"ads_reward_fail", {{"placement", std::string()}}}));
    StepSeconds(2);
    EXPECT_TRUE(Bridge().IsRewardedAdReady());
    EXPECT_EQ(Bridge().LastRewardedAdInfo()->Placement, "rewarded_main");

    // From then on the placement is the last loaded advert's.
    analyticsSdk->Clear();
    mediation->QueueShow(AdFormat::Rewarded, {{AdShowStep::Displayed, AdShowStep::Hidden}});
    mediation->QueueLoad(AdFormat::Rewarded, {.fill = false, .message = "Later"});
    Bridge().ShowRewardVideo(nullptr, nullptr);
    // Enough frames for the show, the close and the failed load after it, yet far too few for the
    // retry.
    Step(4);
    EXPECT_THAT(EventsNamed("ads_reward_fail"),
                ElementsAre(AnalyticsEvent{"ads_reward_fail", {{"errormsg", std::string("Later")}}},
                            AnalyticsEvent{"ads_reward_fail", {{"placement", std::string("rewarded_main")}}}));
}

TEST_F(AdMediationControllerTest, AnInterstitialFromShowToCloseSendsItsEventsAndLoadsTheNext)
{
    Build(true);
    EXPECT_EQ(EventsNamed("ad_inter_load").size(), 1u);
    RecordCloseSignals();
    analyticsSdk->Clear();
    // The journal keeps the loads of the set-up, so the new load is counted from here.
    int loads = static_cast<int>(LoadFrames("interstitial").size());
    mediation->QueueShow(AdFormat::Interstitial, {{AdShowStep::Displayed, AdShowStep::Clicked, AdShowStep::Hidden}});
    Bridge().ShowInterstital();
    Step(4);
    // The revenue event belongs to the display and comes before the click; the load event is from
    // the next advert, requested on the close.
    EXPECT_THAT(analyticsSdk->Names(),
                ElementsAre("ad_inter_show", "ad_impression", "ad_inter_click", "ad_inter_load"));
    // Just the display is reported here. The eligibility and call events come from the advert
    // manager, which this test goes around.
    EXPECT_THAT(AttributionNames(), ElementsAre("af_inters_displayed"));
    EXPECT_THAT(closes, ElementsAre("AdsShowDone", "SetLastTime"));
    EXPECT_EQ(static_cast<int>(LoadFrames("interstitial").size()), loads + 1);
    EXPECT_TRUE(Bridge().IsInterReady());
}

TEST_F(AdMediationControllerTest, ARewardedAdvertFromShowToCloseSendsItsEventsPaysAndLoadsTheNext)
{
    Build();
    RecordCloseSignals();
    int paid = 0;
    int failed = 0;
    // The reward comes before the close, the usual order; the other orders have a test of their
    // own.
    mediation->QueueShow(AdFormat::Rewarded,
                         {{AdShowStep::Displayed, AdShowStep::Clicked, AdShowStep::Reward, AdShowStep::Hidden}});
    Bridge().ShowRewardVideo([&] { ++paid; }, [&] { ++failed; });
    Step(5);
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(failed, 0);
    const std::vector<AnalyticsEvent> placementEvents = {
        {"ads_reward_show", {{"placement", std::string("rewarded_main")}}},
        {"ads_reward_click", {{"placement", std::string("rewarded_main")}}},
        {"ads_reward_complete", {{"placement", std::string("rewarded_main")}}},
    };
    // Compares the whole family, so a repeated or additional rewarded event fails as well as a
    // missing one.
    EXPECT_EQ(EventsNamed("ads_reward_"), placementEvents);
    EXPECT_THAT(AttributionNames(), ElementsAre("af_rewarded_ad_displayed"));
    EXPECT_THAT(closes, ElementsAre("AdsShowDone", "SetLastTime"));
    EXPECT_TRUE(Bridge().IsRewardedAdReady());

    // None ready: a load is asked for and the failure action runs.
    mediation->QueueLoad(AdFormat::Rewarded, {.fill = true, .delay = 5});
    mediation->QueueShow(AdFormat::Rewarded, {{AdShowStep::Displayed, AdShowStep::Hidden}});
    Bridge().ShowRewardVideo(nullptr, nullptr);
    Step(4);
    Bridge().ShowRewardVideo([&] { ++paid; }, [&] { ++failed; });
    // The failure action runs inside the call, with no frame in between, and the payment stays at
    // the 1 of the first advert.
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(paid, 1);
}

TEST_F(AdMediationControllerTest, ARewardIsPaidOnceWhateverTheOrderOfTheSdksReports)
{
    Build();
    struct Case {
        const char* name;
        std::vector<AdShowStep> steps;
        int paid;
    };
    // The second case is why the close must not discard the pay action: the reward may still
    // follow it. The third is why the action has to be given up once it has paid.
    const Case cases[] = {
        {"reward then hidden", {AdShowStep::Displayed, AdShowStep::Reward, AdShowStep::Hidden}, 1},
        {"hidden then reward", {AdShowStep::Displayed, AdShowStep::Hidden, AdShowStep::Reward}, 1},
        {"two rewards", {AdShowStep::Displayed, AdShowStep::Reward, AdShowStep::Reward, AdShowStep::Hidden}, 1},
        {"closed early", {AdShowStep::Displayed, AdShowStep::Hidden}, 0},
        {"failed to show", {AdShowStep::DisplayFailed}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case uses up an advert and relies on the one loaded after the case before; stopping
        // here keeps later cases from passing or failing for want of one.
        ASSERT_TRUE(Bridge().IsRewardedAdReady());
        int paid = 0;
        mediation->QueueShow(AdFormat::Rewarded, {c.steps});
        Bridge().ShowRewardVideo([&] { ++paid; }, nullptr);
        // One frame for each report and two more for the next advert to load: 5 for the first
        // case, 3 for the failed show.
        Step(static_cast<int>(c.steps.size()) + 2);
        EXPECT_EQ(paid, c.paid);
    }
    // A reward held back after a close goes with the next show: it never pays another advert's action.
    int paid = 0;
    mediation->QueueShow(AdFormat::Rewarded, {{AdShowStep::Displayed, AdShowStep::Hidden}});
    // The two actions add different amounts, so the sum tells which ran: 10 means the second
    // alone, 11 would mean that the first was paid as well.
    Bridge().ShowRewardVideo([&] { paid += 1; }, nullptr);
    Step(4);
    mediation->QueueShow(AdFormat::Rewarded, {{AdShowStep::Displayed, AdShowStep::Reward, AdShowStep::Hidden}});
    Bridge().ShowRewardVideo([&] { paid += 10; }, nullptr);
    Step(5);
    EXPECT_EQ(paid, 10);
}

TEST_F(AdMediationControllerTest, AFailedShowEndsLikeACloseAndLoadsAgain)
{
    Build();
    RecordCloseSignals();
    // Both formats must end the same way, though a failed interstitial has no pay action to hold
    // back.
    for (AdFormat format : {AdFormat::Interstitial, AdFormat::Rewarded}) {
        SCOPED_TRACE(Engine::ToSettingName(format));
        closes.clear();
        analyticsSdk->Clear();
        int paid = 0;
        // The text is the reason for the failed show, which the bridge passes on in its failure
        // event.
        mediation->QueueShow(format, {{AdShowStep::DisplayFailed}, "Activity gone"});
        if (format == AdFormat::Interstitial) {
            Bridge().ShowInterstital();
        } else {
            Bridge().ShowRewardVideo([&] { ++paid; }, nullptr);
        }
        Step(3);
        EXPECT_THAT(closes, ElementsAre("AdsShowDone", "SetLastTime")); // the level clock goes on
        EXPECT_EQ(paid, 0);
        const char* failEvent = format == AdFormat::Interstitial ? "ad_inter_fail" : "ads_reward_fail";
        // Guards the access to the first event below.
        ASSERT_FALSE(EventsNamed(failEvent).empty());
        // The first event carries the message for both formats; the rewarded one is followed by a
        // second with the placement.
        EXPECT_EQ(EventsNamed(failEvent)[0].parameters[0].value, Engine::AnalyticsValue(std::string("Activity gone")));
        // Ready again within three frames: a failed show asks for a new advert at once, without
        // the growing delay of a failed load.
        EXPECT_TRUE(format == AdFormat::Interstitial ? Bridge().IsInterReady() : Bridge().IsRewardedAdReady());
    }
}

TEST_F(AdMediationControllerTest, EveryRevenueIsReportedWithTheAdvertThatEarnedIt)
{
    // The two adverts differ in network and revenue, so a report that mixes them up is noticed.
    mediation->QueueLoad(AdFormat::Interstitial, {.networkName = "NetA", .revenue = 0.02, .placement = "level_end"});
    mediation->QueueLoad(AdFormat::Interstitial, {.networkName = "NetB", .revenue = 0.5});
    Build();
    mediation->QueueShow(AdFormat::Interstitial, {{AdShowStep::Displayed, AdShowStep::Hidden}});
    Bridge().ShowInterstital();
    Step(4); // shown, closed, and the next one (NetB) loaded
    // The precondition of this test: the unit's current advert is already NetB while the money was
    // earned by NetA. A report built from the current advert could name the wrong one.
    ASSERT_EQ(mediation->GetAdInfo("inter-unit")->NetworkName, "NetB");

    // The analytics event and the measurement record below carry the same amount and network, but
    // each has its own spelling of the platform, and the placement goes to the measurement record
    // alone.
    const AnalyticsEvent impression{"ad_impression",
                                    {{"ad_platform", std::string("StandInMediation")},
                                     {"ad_source", std::string("NetA")},
                                     {"ad_unit_name", std::string("inter-unit")},
                                     {"ad_format", std::string("INTER")},
                                     {"value", 0.02},
                                     {"currency", std::string("USD")}}};
    EXPECT_THAT(EventsNamed("ad_impression"), ElementsAre(impression));
    const Engine::AdRevenue record{"stand_in_mediation", 0.02, "USD", "NetA", "inter-unit", "level_end"};
    EXPECT_THAT(measurementSdk->Revenues(), ElementsAre(record));

    // The banner's and the other formats' revenues go the same way.
    measurementSdk->Clear();
    // The banner earns without a scripted show, so its revenue is the first of the two.
    Bridge().ShowBanner();
    mediation->QueueShow(AdFormat::Rewarded, {{AdShowStep::Displayed, AdShowStep::Hidden}});
    Bridge().ShowRewardVideo(nullptr, nullptr);
    Step(3);
    ASSERT_EQ(measurementSdk->Revenues().size(), 2u);
    EXPECT_EQ(measurementSdk->Revenues()[0].adUnit, "banner-unit");
    EXPECT_EQ(measurementSdk->Revenues()[1].adUnit, "reward-unit");
}

TEST_F(AdMediationControllerTest, TheInterstitialSpacingCountsWholeSecondsSinceTheLastOne)
{
    // Set before the set-up, because the bridge takes the spacing over when it is built.
    settings->Set("mediation", "minimumInterstitialSpacing", "60");
    Build(); // start-up stores the time, so the first interstitial waits too
    EXPECT_EQ(Bridge().TimeShowInterstital(), 60);
    // The first round counts from the time stored at start-up, the second from the one stored by
    // the first interstitial.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // 59.9 seconds count as 59, so the request is dropped; rounding would have let it through.
        // The next 0.1 makes it 60, which is enough.
        Advance(59.9);
        Bridge().ShowInterstital();
        EXPECT_FALSE(mediation->IsShowing());
        Advance(0.1);
        mediation->QueueShow(AdFormat::Interstitial, {{AdShowStep::Displayed, AdShowStep::Hidden}});
        Bridge().ShowInterstital();
        EXPECT_TRUE(mediation->IsShowing());
        // The time is stored when the advert is shown and not when it closes.
        EXPECT_EQ(preferences->GetString("timefullscene"),
                  Publishing::LocalClock::Format(Publishing::LocalClock::Now()));
        Step(4);
    }
    // A stored time that cannot be read does not stop interstitials.
    preferences->SetString("timefullscene", "12/27/2026 5:00:00 PM");
    // An unreadable time counts as long enough ago. Blocking instead would hold interstitials back
    // for as long as the bad value is stored.
    EXPECT_TRUE(Bridge().CheckTimeShowFullScene());
}

TEST_F(AdMediationControllerTest, NoAppOpenAdvertOnEitherPathWhileTheRemoteSwitchIsOff)
{
    Build();
    auto launcher = project->Resolve<Publishing::AppOpenAdLauncher>();
    // Waits until an advert is there, so that its absence later is due to the switch and not to an
    // empty launcher.
    ASSERT_TRUE(StepUntil([&] { return launcher->HasAppOpenAd(); }));
    Bridge().ShowAppOpenAds().Forget(); // the launch request
    // An hour before and an hour in the background exceed the capping time, which leaves the
    // switch as the one thing that can hold the adverts back.
    Advance(3600);
    Engine::Application::NotifyPause(true);
    Advance(3600);
    Engine::Application::NotifyPause(false);
    Step(3);
    EXPECT_FALSE(mediation->IsShowing());
    // The overlay is checked too, since the launcher shows its adverts without the mediation.
    EXPECT_FALSE(Engine::AdOverlay::IsPresenting());
}

TEST_F(AdMediationControllerTest, BackFromTheBackgroundEachPathKeepsItsOwnClock)
{
    // Fetched before the set-up, with both app-open paths switched on and a capping time of 30
    // seconds.
    FetchRemote(R"({"open_ad_on_off": true, "open_ad_capping_time": 30})");
    Build();
    auto launcher = project->Resolve<Publishing::AppOpenAdLauncher>();
    ASSERT_TRUE(StepUntil([&] { return launcher->HasAppOpenAd(); }));

    // 10 s away, 25 s after start: neither path.
    Advance(15);
    Engine::Application::NotifyPause(true);
    Advance(10);
    Engine::Application::NotifyPause(false);
    Step(2);
    EXPECT_FALSE(mediation->IsShowing());
    EXPECT_FALSE(launcher->IsShowingAppOpenAd());

    // 10 s away again, 35 s after start: the mediation path's clock counts from its start, the launcher's
    // from going to the background.
    Engine::Application::NotifyPause(true);
    // Brings the mediation's clock to 35, past the 30, while the launcher starts again from the
    // new pause and sees 10. With one shared clock both paths would open an advert, or neither.
    Advance(10);
    Engine::Application::NotifyPause(false);
    Step(2);
    EXPECT_EQ(mediation->ShowingFormat(), AdFormat::AppOpen);
    EXPECT_TRUE(Bridge().IsShowingAppOpenAd());
    EXPECT_FALSE(launcher->IsShowingAppOpenAd());
    // The show moves the mediation's clock to now, so the next app-open advert has to wait the
    // full capping time again.
    EXPECT_EQ(Bridge().LastTimePauseGame(), Publishing::LocalClock::Now());

    // Closing it asks for exactly one new app-open advert.
    size_t loads = LoadFrames("appOpen").size();
    // No steps were scripted for this show, so the advert stays up until its button is pressed.
    ASSERT_TRUE(Engine::AdOverlay::PressClose());
    Step(3);
    EXPECT_FALSE(Bridge().IsShowingAppOpenAd());
    // One more and not two: a close must not start a second load beside the first.
    EXPECT_EQ(LoadFrames("appOpen").size(), loads + 1);
    EXPECT_TRUE(mediation->IsReady(AdFormat::AppOpen, "open-unit"));
}

TEST_F(AdMediationControllerTest, ARetryPendingWhenTheBridgeGoesNeverRuns)
{
    mediation->QueueLoad(AdFormat::Interstitial, {.fill = false});
    Build();
    size_t loads = LoadFrames("interstitial").size();
    // Destroys the object at once, with the 2-second retry still waiting. A timer that outlived it
    // would call into a destroyed bridge.
    Engine::DestroyImmediate(&root->gameObject());
    // A second longer than the retry's delay, so a timer still alive would have run.
    StepSeconds(3);
    EXPECT_EQ(LoadFrames("interstitial").size(), loads);
}

} // namespace
} // namespace PublishingTesting
