// The advert manager's rules (no-adverts flag, network, minimum level, capping clock; rewarded adverts always
// the player's choice) and what each request sends, over the whole publishing set-up as the container builds it.
#include "PublishingTestSupport.h"

#include "engine/core/Log.h"
#include "engine/platform/UrlOpener.h"
#include "game/model/signals/AdsShowDoneSignal.h"
#include "game/model/signals/SetLastTimeShowInterSignal.h"
#include "tests/support/DiSignalRecorder.h"

#include <gmock/gmock.h>

namespace PublishingTesting {
namespace {

using Engine::AdFormat;
using Engine::AdShowStep;
using ::testing::ElementsAre;

class AdsManagerTest : public PublishingWorld {
protected:
    void ShowBannerOnce()
    {
        ads->ShowBannerAds();
        Step();
    }
    // An interstitial that closes itself once shown.
    void ScriptInterstitialClose()
    {
        mediation->QueueShow(AdFormat::Interstitial, {{AdShowStep::Displayed, AdShowStep::Hidden}});
    }
};

TEST_F(AdsManagerTest, TheContainerBuildsThePublishingServicesAndEveryFormatLoads)
{
    Build();
    EXPECT_EQ(QuenbyStudio_Lib::Instance(), root.get());
    EXPECT_TRUE(mediation->IsInitialized());
    EXPECT_TRUE(mediation->IsReady(AdFormat::Interstitial, "inter-unit"));
    EXPECT_TRUE(mediation->IsReady(AdFormat::Rewarded, "reward-unit"));
    EXPECT_TRUE(mediation->IsReady(AdFormat::AppOpen, "open-unit"));
    // Start-up stores the time of the last full-screen advert, so the bridge's spacing has a
    // readable starting point from the first run on.
    EXPECT_TRUE(Publishing::LocalClock::Parse(preferences->GetString("timefullscene")).has_value());
    auto launcher = project->Resolve<Publishing::AppOpenAdLauncher>();
    // The launcher loads by itself and takes some frames, unlike the three mediation formats,
    // which are ready when the set-up returns.
    EXPECT_TRUE(StepUntil([&] { return launcher->HasAppOpenAd(); }));
    // The banner waits for the manager.
    EXPECT_FALSE(mediation->IsBannerShowing("banner-unit"));
    ads->ShowBannerAds();
    EXPECT_TRUE(mediation->IsBannerShowing("banner-unit"));
}

TEST_F(AdsManagerTest, TheInterstitialRules)
{
    // Built once for all cases: the manager must look at the flag, the level and the network at
    // each request and not remember them from start-up.
    Build();
    struct Case {
        const char* name;
        bool noAds;
        bool online;
        int maxUnlockLevel;
        double secondsSinceClock;
        bool shown;
    };
    // The first row meets each rule at its limit, level 4 and 30 seconds. Each refused row breaks
    // a single rule, so a refusal points to that rule: 3 is one level short, 29.9 a tenth of a
    // second, and a clock set back gives a negative time.
    const Case cases[] = {
        {"all rules met", false, true, 4, 30, true},
        {"MaxUnlockLevel 3", false, true, 3, 30, false},
        {"no-adverts flag", true, true, 4, 30, false},
        {"offline", false, false, 4, 30, false},
        {"capping time not passed", false, true, 4, 29.9, false},
        {"well past the capping time", false, true, 10, 3600, true},
        {"clock moved backwards", false, true, 4, -5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        player->IsNoAds = c.noAds;
        player->ClassicModeData.MaxUnlockLevel = c.maxUnlockLevel;
        Engine::Reachability::SetOverride(c.online);
        // Restarts the capping clock, so the seconds advanced next are exactly what the manager
        // measures, whatever earlier cases did.
        bus->Fire<Signals::SetLastTimeShowInterSignal>(); // the game screen opens
        Advance(c.secondsSinceClock);
        analyticsSdk->Clear();
        attributionSdk->ClearEvents();
        // Queued just for a show that will happen; a script left over would be taken by a later
        // case.
        if (c.shown) {
            ScriptInterstitialClose();
        }

        // The query and the request have to agree, so that a caller can rely on the answer.
        EXPECT_EQ(ads->IsInterReady(), c.shown);
        ads->ShowInterstitialAds();
        EXPECT_EQ(mediation->IsShowing(), c.shown);
        if (c.shown) {
            // Checked before a frame runs, so these are the events of the request itself: first
            // the time since the clock's start, then the show. The revenue event comes later, with
            // the display.
            EXPECT_THAT(analyticsSdk->Names(), ElementsAre("ad_inter_limit", "ad_inter_show"));
            EXPECT_EQ(analyticsSdk->Events()[0].parameters[0].name, "second");
            EXPECT_EQ(std::get<double>(analyticsSdk->Events()[0].parameters[0].value), c.secondsSinceClock);
            EXPECT_THAT(AttributionNames(), ElementsAre("af_inters_ad_eligible", "af_inters_api_called"));
        } else {
            EXPECT_TRUE(analyticsSdk->Events().empty()); // dropped silently
            EXPECT_TRUE(attributionSdk->Events().empty());
        }
        // The next shown case needs a loaded interstitial, so this also prepares the rounds that
        // follow.
        Step(4); // the scripted close, and the next interstitial loaded
        EXPECT_FALSE(mediation->IsShowing());
    }
}

TEST_F(AdsManagerTest, TheCappingClockRestartsAtStartOnTheGameScreenAndWhenAnAdvertCloses)
{
    // Above the minimum level, which leaves the capping clock as the one rule that can block in
    // this test.
    player->ClassicModeData.MaxUnlockLevel = 5;
    Build();
    EXPECT_FALSE(ads->IsInterReady()); // right after start
    Advance(30);
    EXPECT_TRUE(ads->IsInterReady());

    // An interstitial closing restarts it.
    ScriptInterstitialClose();
    // The 30 seconds have just passed, so this request goes through; its close sets the clock back
    // to zero.
    ads->ShowInterstitialAds();
    Step(4);
    EXPECT_EQ(ads->LastTimeShowInter(), Publishing::LocalClock::Now());
    EXPECT_FALSE(ads->IsInterReady());

    // So does a rewarded advert closing.
    Advance(30);
    EXPECT_TRUE(ads->IsInterReady());
    // Closed without a reward: the close alone restarts the clock, whether or not the player was
    // paid.
    mediation->QueueShow(AdFormat::Rewarded, {{AdShowStep::Displayed, AdShowStep::Hidden}});
    ads->ShowReward([] {});
    Step(4);
    EXPECT_FALSE(ads->IsInterReady());

    // A remote capping time of 0 never blocks.
    FetchRemote(R"({"inter_ad_capping_time": 0})");
    bus->Fire<Signals::SetLastTimeShowInterSignal>();
    EXPECT_TRUE(ads->IsInterReady());
}

TEST_F(AdsManagerTest, ARewardedAdvertIsAlwaysThePlayersChoiceButNeedsTheNetworkAndAnAdvert)
{
    Build();
    // The flag and level 1 would each stop an interstitial; neither counts for an advert the
    // player asks for.
    player->IsNoAds = true;
    player->ClassicModeData.MaxUnlockLevel = 1;
    int paid = 0;
    mediation->QueueShow(AdFormat::Rewarded, {{AdShowStep::Displayed, AdShowStep::Reward, AdShowStep::Hidden}});
    ASSERT_TRUE(ads->IsRewardReady());
    ads->ShowReward([&] { ++paid; });
    // The call is reported before the advert is displayed, as no frame has run yet.
    EXPECT_THAT(AttributionNames(), ElementsAre("af_rewarded_api_called"));
    EXPECT_THAT(analyticsSdk->Names(), ElementsAre("ads_reward_show", "ads_reward_time_limit"));
    Step(4);
    EXPECT_EQ(paid, 1);

    // Offline: nothing happens, nothing is called.
    Engine::Reachability::SetOverride(false);
    analyticsSdk->Clear();
    EXPECT_FALSE(ads->IsRewardReady());
    ads->ShowReward([&] { ++paid; });
    // This second way to a rewarded advert has to obey the network rule too; paid stays at 1 if
    // both callbacks are left alone.
    ads->RewardAdsArchived(7, [&](int) { ++paid; });
    Step(4);
    EXPECT_EQ(paid, 1);
    EXPECT_TRUE(analyticsSdk->Events().empty());
    EXPECT_FALSE(mediation->IsShowing());
}

TEST_F(AdsManagerTest, TheRewardTimeIsMeasuredFromTheManagersStart)
{
    Build();
    // The event must carry these 100 seconds since the manager started.
    Advance(100);
    mediation->QueueShow(AdFormat::Rewarded, {{AdShowStep::Displayed, AdShowStep::Hidden}});
    // A missing reward action is accepted; the advert is still requested and reported.
    ads->ShowReward(nullptr);
    ASSERT_EQ(analyticsSdk->Names().back(), "ads_reward_time_limit");
    EXPECT_EQ(std::get<double>(analyticsSdk->Events().back().parameters[0].value), 100.0);
}

TEST_F(AdsManagerTest, CoinAdvertsPayOnTheRewardAndRunTheirCallbackAtOnce)
{
    Build();
    player->CoinArchived = 10;
    int callbacks = 0;
    mediation->QueueShow(AdFormat::Rewarded, {{AdShowStep::Displayed, AdShowStep::Reward, AdShowStep::Hidden}});
    ads->ShowRewardCoinAds(50, [&] { ++callbacks; });
    EXPECT_EQ(callbacks, 1); // before the advert has even been displayed
    // The callback doesn't mean that the coins are there: they arrive with the reward, some frames
    // later, as 10 + 50 = 60.
    EXPECT_EQ(player->CoinArchived, 10);
    Step(4);
    EXPECT_EQ(player->CoinArchived, 60);

    // Closed without a reward: no coins; the callback still ran, also with no advert at all.
    mediation->QueueShow(AdFormat::Rewarded, {{AdShowStep::Displayed, AdShowStep::Hidden}});
    ads->ShowRewardCoinAds(50, [&] { ++callbacks; });
    Step(4);
    Engine::Reachability::SetOverride(false);
    ads->ShowRewardCoinAds(50, [&] { ++callbacks; });
    // One call for each of the three requests: rewarded, closed early and offline. Just the first
    // one paid, so the coins stay at 60.
    EXPECT_EQ(callbacks, 3);
    EXPECT_EQ(player->CoinArchived, 60);
}

TEST_F(AdsManagerTest, TheLaunchAppOpenAdvertAndTheBannerFollowTheFlagAndTheNetwork)
{
    // With the remote switch on, the flag and the network are left to decide.
    FetchRemote(R"({"open_ad_on_off": true})");
    Build();
    struct Case {
        bool noAds;
        bool online;
        bool shown;
    };
    // The case that shows comes last, because nothing here hides a banner again and an earlier one
    // would spoil the checks for a hidden banner.
    for (const Case& c : {Case{true, true, false}, Case{false, false, false}, Case{false, true, true}}) {
        SCOPED_TRACE(std::to_string(c.noAds) + std::to_string(c.online));
        player->IsNoAds = c.noAds;
        Engine::Reachability::SetOverride(c.online);
        mediation->QueueShow(AdFormat::AppOpen, {{AdShowStep::Displayed, AdShowStep::Hidden}});
        ads->ShowOpenAds();
        ads->ShowBannerAds();
        // Read before a frame runs, as the scripted advert would be closed again after the steps
        // below.
        EXPECT_EQ(mediation->ShowingFormat() == AdFormat::AppOpen, c.shown);
        EXPECT_EQ(mediation->IsBannerShowing("banner-unit"), c.shown);
        Step(4);
    }
}

TEST_F(AdsManagerTest, AnInterstitialOnScreenClosesThroughItsCloseButton)
{
    player->ClassicModeData.MaxUnlockLevel = 4;
    Build();
    Engine::Testing::SignalRecorder<Signals::Ads::AdsShowDoneSignal> done(*bus);
    // One second past the 30-second capping time counted from start-up. With no script queued, the
    // interstitial then stays up until the button is pressed.
    Advance(31);
    ads->ShowInterstitialAds();
    ASSERT_EQ(Engine::AdOverlay::TopTitle(), "Interstitial advert");
    Step();
    ASSERT_TRUE(Engine::AdOverlay::PressClose());
    // Counted without stepping a frame: the close signal goes out within the press, and once.
    EXPECT_EQ(done.Count(), 1u);
    EXPECT_FALSE(Engine::AdOverlay::IsPresenting());
}

TEST_F(AdsManagerTest, ThePublishingRootRatesOnTheStorePageAndTellsWhetherTheNetworkIsThere)
{
    Build();
    std::vector<std::vector<std::string>> opened;
    // Stands in for starting a browser and reports success. It writes to a local list by
    // reference, so it has to be taken out again before the test ends.
    Engine::UrlOpener::SetSpawner([&](const std::vector<std::string>& arguments) {
        opened.push_back(arguments);
        return true;
    });
    root->Rate();
    Engine::UrlOpener::SetSpawner(nullptr);
    ASSERT_EQ(opened.size(), 1u);
    // The address is the last argument; what comes before it is the command that opens it.
    EXPECT_EQ(opened[0].back(), "https://store.example/details?id=com.lanternfall.puzzle");
    EXPECT_EQ(preferences->GetInt("KEY_RATE_APP"), 1);
    // The mark that the player has rated is saved at once, so it isn't lost if the game closes
    // while the store page is open.
    EXPECT_FALSE(preferences->HasUnsavedChanges());

    EXPECT_TRUE(root->IsInternetConnection());
    // Mobile data counts as a connection just as the plain online state does.
    Engine::Reachability::SetOverride(Engine::NetworkReachability::ReachableViaCarrierDataNetwork);
    EXPECT_TRUE(root->IsInternetConnection());
    Engine::Reachability::SetOverride(false);
    EXPECT_FALSE(root->IsInternetConnection());

    // The test scene's events, through the root's analytics wrapper.
    root->analytics->LogButtonGame("Play");
    root->analytics->LogSceneGame("Test");
    // The button event takes the active scene's name in the middle, the scene event just the name
    // passed in.
    EXPECT_THAT(analyticsSdk->Names(),
                ElementsAre("btn_" + Engine::SceneManager::GetActiveScene().Name() + "_Play", "Scene_Test"));
}

TEST_F(AdsManagerTest, TheMediationKeyFromTheSettingsReachesTheSdkAndNoLogOrJournal)
{
    // A made-up key of 86 characters. The searches below use its first 20, so a shortened print of
    // it would be found too.
    const std::string key = "K" + std::string(84, 'e') + "Y";
    settings->Set("mediation", "sdkKey", key);
    // Starts before the set-up, which is when the key is handed to the SDK and most likely to be
    // printed.
    Engine::LogCapture log;
    Build();
    // Adds a banner request, so the log and the journal cover a show as well as the start-up.
    ShowBannerOnce();
    for (const auto& entry : log.Entries()) {
        EXPECT_EQ(entry.text.find(key.substr(0, 20)), std::string::npos) << entry.text;
    }
    EXPECT_FALSE(log.Contains("SDK key is missing"));
    std::string journal = JournalText(Engine::LocalAdMediationSdk::JournalName);
    EXPECT_EQ(journal.find(key.substr(0, 20)), std::string::npos);
    // The journal notes that a key arrived and not which one, which proves the hand-over without
    // the text of the key.
    EXPECT_NE(journal.find("\"hasSdkKey\":true"), std::string::npos);
}

} // namespace
} // namespace PublishingTesting
