// The six remote values: built in until a fetch succeeds, replaced key by key by a successful fetch, kept
// by a failed, pending, canceled or slow one.
#include "PublishingTestSupport.h"

#include "engine/core/Log.h"

#include <climits>

namespace PublishingTesting {
namespace {

using Engine::LogCapture;
using Engine::RemoteFetchOutcome;
using Publishing::RemoteConfigService;

// A snapshot of all six settings, so one comparison also catches a value that changed when it
// should not have.
struct Values {
    int inter, rate, open;
    bool offline, openOn;
    int noti;
    bool operator==(const Values&) const = default;
};

Values Read(const RemoteConfigService& s)
{
    // Filled by position: the order has to follow the fields of Values. Two swapped integers would
    // still compile and only confuse the results.
    return {s.InterCappingTime(), s.LevelShoRate(), s.OpenAdCappingTime(),
            s.OfflinePlayOnOff(), s.OpenAdOnOff(),  s.NotiCappingTime()};
}

const Values BuiltIn{30, 2, 30, false, false, 30};

class RemoteConfigServiceTest : public PublishingTest {};

TEST_F(RemoteConfigServiceTest, ASuccessfulFetchReplacesOnlyTheKeysItSets)
{
    EXPECT_EQ(Read(*remoteConfig), BuiltIn);
    EXPECT_FALSE(remoteConfig->IsCompletedCompletedFetch());

    LogCapture log;
    FetchRemote(R"({"inter_ad_capping_time": 45.9, "open_ad_on_off": true, "noti_capping_time": -3.7,
                    "open_ad_capping_time": 1e12})");
    // Fractions are cut towards zero, 45.9 to 45 and -3.7 to -3, and 1e12 is held at INT_MAX. The
    // two absent keys keep 2 and false. The service passes -3 on as it is; the fallback for short
    // reminder spacing happens when reminders are scheduled.
    EXPECT_EQ(Read(*remoteConfig), (Values{45, 2, INT_MAX, false, true, -3}));
    EXPECT_TRUE(log.Contains("Completed fetch data"));
    EXPECT_TRUE(log.Contains("Fetch Success"));

    // All six from a full configuration, the booleans from texts too.
    FetchRemote(R"({"inter_ad_capping_time": 0, "level_show_rate": 5, "open_ad_capping_time": 60,
                    "show_rate_off_country": "true", "open_ad_on_off": false, "noti_capping_time": 24})");
    // Zero is a real value here, not a missing one, and open_ad_on_off can go back from true to
    // false.
    EXPECT_EQ(Read(*remoteConfig), (Values{0, 5, 60, true, false, 24}));
}

TEST_F(RemoteConfigServiceTest, AFetchThatDoesNotSucceedLeavesTheBuiltInValues)
{
    std::string values = Write("values.json", R"({"inter_ad_capping_time": 10, "open_ad_on_off": true})");
    struct Case {
        RemoteFetchOutcome outcome;
        std::string file;
        const char* first;
        const char* second;
    };
    // The first three rows use a readable file, so unchanged values show that the outcome alone
    // blocks it. A canceled fetch is logged as pending, and a reported success with broken JSON
    // ends as a failure.
    const Case cases[] = {
        {RemoteFetchOutcome::Failure, values, "Failed fetch data", "Fetch Failure"},
        {RemoteFetchOutcome::Pending, values, "Completed fetch data", "Fetch Pending"},
        {RemoteFetchOutcome::Canceled, values, "Failed fetch data", "Fetch Pending"},
        {RemoteFetchOutcome::Success, Write("broken.json", "{\"inter_ad"), "Failed fetch data", "Fetch Failure"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.second);
        // Each case has its own SDK and service, so the completed flag cannot be left over from
        // the case before.
        auto sdk = std::make_shared<Engine::LocalRemoteConfigSdk>(Engine::RemoteConfigSettings{c.file, c.outcome, 0});
        RemoteConfigService service(sdk);
        LogCapture log;
        service.FetchData();
        Step(3);
        // The flag means the fetch is over, whatever came of it.
        EXPECT_TRUE(service.IsCompletedCompletedFetch());
        EXPECT_EQ(Read(service), BuiltIn);
        EXPECT_TRUE(log.Contains(c.first));
        EXPECT_TRUE(log.Contains(c.second));
    }
}

TEST_F(RemoteConfigServiceTest, ASlowFetchCountsOnlyOnceItEnds)
{
    // The fetch takes 8 seconds: at 6 the built-in 30 still holds, and at 8.1 the fetched 90 is
    // in.
    remoteSdk->Configure({Write("values.json", R"({"inter_ad_capping_time": 90})"), RemoteFetchOutcome::Success, 8});
    remoteConfig->FetchData(); // returns at once
    StepSeconds(6);            // the loading bar is full, the fetch is still out
    EXPECT_FALSE(remoteConfig->IsCompletedCompletedFetch());
    EXPECT_EQ(remoteConfig->InterCappingTime(), 30);
    StepSeconds(2.1);
    EXPECT_EQ(remoteConfig->InterCappingTime(), 90);
}

TEST_F(RemoteConfigServiceTest, AnUnknownStatusIsAnOutOfRangeErrorAfterTheFetchCounts)
{
    LogCapture log;
    remoteSdk->Configure({Write("values.json", "{}"), RemoteFetchOutcome::UnknownStatus, 0});
    remoteConfig->FetchData();
    Step(3);
    // The flag is set even though the status then raises an error, and that error ends up in the
    // log instead of escaping from Step().
    EXPECT_TRUE(remoteConfig->IsCompletedCompletedFetch());
    EXPECT_TRUE(log.Contains("ArgumentOutOfRangeException"));
    EXPECT_EQ(Read(*remoteConfig), BuiltIn);
}

TEST_F(RemoteConfigServiceTest, AFetchInFlightEndsWithTheService)
{
    remoteSdk->Configure({Write("values.json", R"({"inter_ad_capping_time": 90})"), RemoteFetchOutcome::Success, 1});
    {
        // The service is destroyed at the end of this block, ahead of the one-second fetch's
        // result.
        RemoteConfigService service(remoteSdk);
        service.FetchData();
        Step(5);
    }
    // Runs past the moment the result was due. The test passes by getting through these frames
    // without touching the destroyed service.
    StepSeconds(1.5); // nothing runs on the service that has gone
    SUCCEED();
}

} // namespace
} // namespace PublishingTesting
