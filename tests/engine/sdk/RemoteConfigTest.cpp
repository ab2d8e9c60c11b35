// The remote-configuration stand-in: fetch outcomes, activation, typed reads, a slow fetch, and values files
// that are missing or malformed.
#include "SdkTestSupport.h"

#include "engine/core/Log.h"
#include "engine/sdk/LocalRemoteConfigSdk.h"

namespace SdkTesting {
namespace {

using Engine::LastFetchStatus;
using Engine::LocalRemoteConfigSdk;
using Engine::LogCapture;
using Engine::RemoteConfigSettings;
using Engine::RemoteFetchOutcome;
using Engine::TaskStatus;
using Engine::ValueSource;

class RemoteConfigTest : public SdkTest {
protected:
    // Fetches with the outcome, lets the fetch end, activates what it fetched.
    Engine::Task<void> FetchAndActivate(LocalRemoteConfigSdk& sdk, RemoteFetchOutcome outcome,
                                        const std::string& valuesFile)
    {
        // The braces fill the settings in order: file, outcome and a delay of 0.5 s. Stepping
        // those 0.5 s before ActivateAsync matters, since activation takes up what has been
        // fetched by then.
        sdk.Configure({valuesFile, outcome, 0.5});
        Engine::Task<void> fetch = sdk.FetchAsync(0);
        StepSeconds(0.5);
        Engine::Task<bool> activation = sdk.ActivateAsync();
        Step(2);
        EXPECT_TRUE(activation.IsCompleted());
        // The fetch is handed back unchecked because its end differs with the outcome. Only the
        // activation has to complete in all cases.
        return fetch;
    }
};

TEST_F(RemoteConfigTest, EachFetchOutcomeEndsTheTaskAndSetsTheStatus)
{
    std::string values = Write("values.json", R"({"inter_ad_capping_time": 45.9, "open_ad_on_off": true})");
    // One row gives the outcome and file to use, then how the task ends, the last fetch status as
    // a number, and whether the values can be read after activation.
    struct Case {
        RemoteFetchOutcome outcome;
        std::string file;
        TaskStatus task;
        int status;
        bool valuesActive;
    };
    // A task that succeeds is not proof of new values: Pending and UnknownStatus end as Succeeded
    // but leave nothing to activate. An absent file turns a Success outcome into the same result
    // as Failure.
    const Case cases[] = {
        {RemoteFetchOutcome::Success, values, TaskStatus::Succeeded, 0, true},
        {RemoteFetchOutcome::Failure, values, TaskStatus::Faulted, 1, false},
        {RemoteFetchOutcome::Pending, values, TaskStatus::Succeeded, 2, false},
        {RemoteFetchOutcome::Canceled, values, TaskStatus::Canceled, 2, false}, // as before any fetch
        {RemoteFetchOutcome::UnknownStatus, values, TaskStatus::Succeeded, 3, false},
        {RemoteFetchOutcome::Success, (folder / "absent.json").string(), TaskStatus::Faulted, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.outcome));
        // A new service for each row, so no status or activated value carries over from the row
        // before.
        LocalRemoteConfigSdk sdk;
        Engine::Task<void> fetch = FetchAndActivate(sdk, c.outcome, c.file);
        EXPECT_EQ(fetch.Status(), c.task);
        EXPECT_EQ(static_cast<int>(sdk.LastStatus()), c.status);
        EXPECT_EQ(sdk.GetValue("open_ad_on_off").Source,
                  c.valuesActive ? ValueSource::RemoteValue : ValueSource::StaticValue);
    }
}

TEST_F(RemoteConfigTest, FetchedValuesCountOnlyOnceActivatedAndReadByType)
{
    std::string values = Write("values.json", R"({"inter_ad_capping_time": 45.9, "open_ad_on_off": true, "label": "on",
                                 "text_number": "12.5", "bad_number": "soon", "list": [1]})");
    // Created before the service, so that it catches the line logged about the "list" key whenever
    // the file is read.
    LogCapture log;
    LocalRemoteConfigSdk sdk({values, RemoteFetchOutcome::Success, 0});
    auto fetch = sdk.FetchAsync(0);
    Step(2);
    ASSERT_TRUE(fetch.IsSucceeded());
    // The fetch has succeeded, but the key still reads as unset until ActivateAsync has finished.
    EXPECT_EQ(sdk.GetValue("inter_ad_capping_time").Source, ValueSource::StaticValue);

    auto activation = sdk.ActivateAsync();
    EXPECT_FALSE(activation.IsCompleted()); // activation ends in the next frame
    Step();
    ASSERT_TRUE(activation.IsSucceeded());
    EXPECT_TRUE(activation.GetResult());

    EXPECT_DOUBLE_EQ(sdk.GetValue("inter_ad_capping_time").DoubleValue(), 45.9);
    // The fraction is cut off, not rounded: 45.9 reads as 45.
    EXPECT_EQ(sdk.GetValue("inter_ad_capping_time").LongValue(), 45);
    EXPECT_TRUE(sdk.GetValue("open_ad_on_off").BooleanValue());
    // The text "on" counts as true. Likewise the text "12.5" reads as a number below, and "soon",
    // which is no number, reads as 0 without an exception.
    EXPECT_TRUE(sdk.GetValue("label").BooleanValue());
    EXPECT_DOUBLE_EQ(sdk.GetValue("text_number").DoubleValue(), 12.5);
    EXPECT_EQ(sdk.GetValue("bad_number").DoubleValue(), 0);
    // A key no fetch set: the service's own default.
    auto unset = sdk.GetValue("noti_capping_time");
    EXPECT_EQ(unset.Source, ValueSource::StaticValue);
    EXPECT_FALSE(unset.BooleanValue());
    EXPECT_EQ(unset.DoubleValue(), 0);
    // A value of another kind is left out, with a line naming it.
    EXPECT_EQ(sdk.GetValue("list").Source, ValueSource::StaticValue);
    EXPECT_EQ(log.Count("\"list\""), 1u);

    // Nothing fetched since: a second activation has nothing to do.
    auto again = sdk.ActivateAsync();
    Step();
    // Having nothing to activate is a result of false and not a failed task.
    EXPECT_FALSE(again.GetResult());
}

TEST_F(RemoteConfigTest, AFetchEndsAfterItsDelayUnlessCachedAndIsCanceledWhenTheServiceGoes)
{
    std::string values = Write("values.json", R"({"open_ad_on_off": true})");
    // Held by pointer so that the test can destroy the service while a fetch is still out.
    auto sdk = std::make_unique<LocalRemoteConfigSdk>(RemoteConfigSettings{values, RemoteFetchOutcome::Success, 10});
    auto fetch = sdk->FetchAsync(0);
    // Nine of the ten seconds pass and the task is still open; the tenth ends it.
    StepSeconds(9);
    EXPECT_FALSE(fetch.IsCompleted());
    StepSeconds(1);
    EXPECT_TRUE(fetch.IsSucceeded());

    // The argument is the age in seconds up to which fetched values may be reused. The last fetch
    // has only just ended, well within 3600, so the task is complete on return with no frame
    // stepped. An age of 0 rules the cache out.
    EXPECT_TRUE(sdk->FetchAsync(3600).IsSucceeded()); // at once, from the cache
    auto slow = sdk->FetchAsync(0);                   // a fresh fetch waits for the service
    Step(5);
    EXPECT_FALSE(slow.IsCompleted());
    sdk.reset(); // the service goes while the fetch is out
    Step(2);
    // The task outlives the service that made it and ends as canceled, so whoever waits on it is
    // not left hanging.
    EXPECT_TRUE(slow.IsCanceled());
}

TEST_F(RemoteConfigTest, AMissingOrMalformedValuesFileFailsTheFetchWithOneLogLine)
{
    const std::pair<std::string, std::string> files[] = {
        {"", "No values file is set"},
        {(folder / "absent.json").string(), "is missing"},
        {Write("broken.json", "{\"open_ad_on_off\": tr"), "is not a JSON object"},
        {Write("array.json", "[1, 2]"), "is not a JSON object"},
    };
    for (const auto& [file, message] : files) {
        SCOPED_TRACE(file);
        // A new capture for each file, so the count starts from zero. The check is on the total
        // number of entries, so an extra line of any kind would fail it too.
        LogCapture log;
        LocalRemoteConfigSdk sdk({file, RemoteFetchOutcome::Success, 0});
        auto fetch = sdk.FetchAsync(0);
        Step(2);
        EXPECT_TRUE(fetch.IsFaulted());
        EXPECT_EQ(sdk.LastStatus(), LastFetchStatus::Failure);
        EXPECT_EQ(log.Entries().size(), 1u);
        EXPECT_TRUE(log.Contains(message));
    }
}

} // namespace
} // namespace SdkTesting
