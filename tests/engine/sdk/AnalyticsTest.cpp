// The analytics stand-ins: events keep their parameters in order with their types, in the journal of the data
// folder and in the recording form.
#include "SdkTestSupport.h"

#include "engine/sdk/LocalAnalyticsSdk.h"
#include "engine/sdk/RecordingAnalyticsSdk.h"

namespace SdkTesting {
namespace {

using Engine::AnalyticsEvent;
using Engine::AnalyticsParameter;

class AnalyticsTest : public SdkTest {};

// Sends one fixed series through the interface, so both implementations get identical calls. The
// order matters: the test below compares by position with its own list. The series covers no
// parameter, a text, a double, a 64-bit integer, a plain int and a list of three.
void LogEverything(Engine::IAnalyticsSdk& sdk)
{
    sdk.LogEvent("level_3");
    sdk.LogEvent("level_start", "level", std::string_view("3"));
    sdk.LogEvent("ad_inter_limit", "second", 31.5);
    sdk.LogEvent("earn", "value", int64_t{7});
    sdk.LogEvent("count", "n", 2);
    sdk.LogEvent("ad_impression", std::vector<AnalyticsParameter>{{"ad_source", std::string("Net")},
                                                                  {"value", 0.25},
                                                                  {"currency", std::string("USD")}});
}

// The recording form is compared whole, as typed events, while the journal has turned them into
// JSON and is checked field by field.
TEST_F(AnalyticsTest, EventsKeepTheirTypedParametersInOrder)
{
    Engine::RecordingAnalyticsSdk recording;
    LogEverything(recording);
    const std::vector<AnalyticsEvent> expected = {
        {"level_3", {}},
        {"level_start", {{"level", std::string("3")}}},
        {"ad_inter_limit", {{"second", 31.5}}},
        {"earn", {{"value", int64_t{7}}}},
        {"count", {{"n", 2}}},
        {"ad_impression", {{"ad_source", std::string("Net")}, {"value", 0.25}, {"currency", std::string("USD")}}},
    };
    EXPECT_EQ(recording.Events(), expected);

    Engine::LocalAnalyticsSdk local;
    LogEverything(local);
    auto lines = JournalLines(Engine::LocalAnalyticsSdk::JournalName);
    // Fatal on a mismatch, because the indexed reads below would run past the end of a shorter
    // journal.
    ASSERT_EQ(lines.size(), expected.size());
    EXPECT_EQ(lines[0]["name"], "level_3");
    EXPECT_TRUE(lines[0]["parameters"].empty());
    EXPECT_EQ(lines[1]["parameters"]["level"], "3"); // a text stays a text
    EXPECT_EQ(lines[2]["parameters"]["second"], 31.5);
    // The journal keeps the parameters' order.
    std::vector<std::string> order;
    // Index 5 is ad_impression, the one event with several parameters, so order can show only
    // here. Its keys are not alphabetical: a container that sorted them would give currency before
    // value.
    for (const auto& [key, value] : lines[5]["parameters"].items()) {
        order.push_back(key);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"ad_source", "value", "currency"}));
}

} // namespace
} // namespace SdkTesting
