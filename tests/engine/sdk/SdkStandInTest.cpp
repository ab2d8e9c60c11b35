/*
 * Calls the local attribution and measurement SDKs, reads back the journals they write, and checks
 * how SDK keys are looked up. The fixture fixes the data folder and the UTC clock before each
 * test, so default journal paths and the utc field are known and whole lines can be compared as
 * text. Reports to a listener are queued and arrive only when the main FrameLoop is stepped, which
 * also supplies the frame number in each line. Secrets go in through InitSdk, and the raw journal
 * text is then searched to prove they did not come out.
 */
#include "tests/engine/platform/PlatformFixture.h"

#include "engine/async/FrameLoop.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Paths.h"
#include "engine/sdk/LocalAttributionSdk.h"
#include "engine/sdk/LocalMeasurementSdk.h"
#include "engine/sdk/SdkJournal.h"
#include "engine/sdk/SdkSettings.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

using namespace Engine;
namespace fs = std::filesystem;
using nlohmann::ordered_json;

namespace {

// Each test writes its journals into a private data folder, at a fixed wall clock.
class SdkStandInTest : public PlatformTest {
protected:
    void SetUp() override
    {
        // The base set-up runs before temp is read, and the data folder must be set before a test
        // constructs an SDK, since the tests expect default journal paths below it.
        PlatformTest::SetUp();
        folder = temp;
        Paths::SetDataFolder(folder.string());
        // 1'714'564'800 seconds is 2024-05-01T12:00:00 UTC and the last 125 are milliseconds,
        // which gives the "12:00:00.125Z" expected in the lines below.
        Time::SetFakeUtcNow(Time::WallClock::time_point(std::chrono::milliseconds(1'714'564'800'125)));
    }
    void TearDown() override
    {
        // The fake clock is shared by the whole process, so it is cleared here to keep it out of
        // later tests.
        Time::SetFakeUtcNow(std::nullopt);
        PlatformTest::TearDown();
    }

    // A file that cannot be opened reads as an empty string. A check that some text is absent
    // therefore means something only after ReadLines has shown that the journal holds lines.
    static std::string FileText(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    fs::path folder;
};

// Turns each callback into one prefixed string, so a single vector shows which callbacks came, in
// what order and with what data.
class ConversionLog : public IAttributionConversionListener {
public:
    void OnConversionDataSuccess(const std::string& data) override { reports.push_back("success " + data); }
    void OnConversionDataFail(const std::string& error) override { reports.push_back("fail " + error); }
    void OnAppOpenAttribution(const std::string& data) override { reports.push_back("open " + data); }
    void OnAppOpenAttributionFailure(const std::string& error) override { reports.push_back("open-fail " + error); }
    std::vector<std::string> reports;
};

TEST_F(SdkStandInTest, AttributionCallsBecomeJournalLinesInTheDataFolderWithoutTheKeys)
{
    LocalAttributionSdk sdk;
    EXPECT_EQ(sdk.JournalPath(), folder.string() + "/sdk/attribution.jsonl");
    // Three frames run before the first call, so the frame field must be 3 and cannot pass by
    // being left at zero.
    FrameLoop::Main().RunFrames(3, 1.0 / 60.0);
    sdk.SetIsDebug(true);
    sdk.InitSdk("dev-key-1234", "id-5678", nullptr, {});
    sdk.StartSdk();
    sdk.SendEvent("af_level_achieved", {});
    sdk.SendEvent("af_custom", {{"level", "7"}});

    const auto lines = SdkJournal::ReadLines(sdk.JournalPath());
    ASSERT_EQ(lines.size(), 5u);
    // ordered_json keeps the members in file order, so comparing the dump also pins the order of
    // the fields.
    EXPECT_EQ(lines[0].dump(), R"({"utc":"2024-05-01T12:00:00.125Z","frame":3,"call":"SetIsDebug","isDebug":true})");
    EXPECT_EQ(lines[1].dump(),
              R"({"utc":"2024-05-01T12:00:00.125Z","frame":3,"call":"InitSdk","hasDevKey":true,"hasAppId":true,)"
              R"("conversionListener":false})");
    EXPECT_EQ(lines[2]["call"], "StartSdk");
    EXPECT_EQ(lines[3]["eventName"], "af_level_achieved");
    EXPECT_EQ(lines[3]["eventValues"].dump(), "{}") << "an empty value map is an empty object";
    // Event values stay strings: "7" must not turn into the number 7.
    EXPECT_EQ(lines[4]["eventValues"].dump(), R"({"level":"7"})");

    // The raw text is searched rather than the parsed members, so a key written under any name
    // would be found.
    const std::string text = FileText(sdk.JournalPath());
    EXPECT_EQ(text.find("dev-key-1234"), std::string::npos);
    EXPECT_EQ(text.find("id-5678"), std::string::npos);
    struct stat info {};
    ASSERT_EQ(::stat(sdk.JournalPath().c_str(), &info), 0);
    // The mask drops the file type bits and leaves the permissions: read and write for the owner,
    // nothing for group or others.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    LocalAttributionSdk again;
    again.SendEvent("af_inters_displayed", {});
    EXPECT_EQ(SdkJournal::ReadLines(sdk.JournalPath()).size(), 6u) << "a later run appends";
}

// The stand-in reports an organic install at the frame after its start, only to a listener that is still there.
TEST_F(SdkStandInTest, AStartedAttributionStandInReportsAnOrganicInstallToALiveListenerNextFrame)
{
    ConversionLog listener;
    // This owner outlives the block, so its token is still valid when the last report is due. Only
    // the end of the SDK can then explain why that report does not arrive.
    Lifetime second;
    {
        Lifetime owner;
        LocalAttributionSdk sdk(SdkJournal::PathFor("a"));
        sdk.InitSdk("", "", &listener, owner.Token());
        sdk.StartSdk();
        EXPECT_TRUE(listener.reports.empty()) << "not inside the start";
        FrameLoop::Main().Step(1.0 / 60.0);
        EXPECT_EQ(listener.reports, std::vector<std::string>{"success {\"af_status\":\"Organic\"}"});

        // The report is queued while the owner is alive and the owner ends before the next frame,
        // so the token has to be checked at delivery, not just when the report is queued.
        sdk.StartSdk();
        owner.End();
        FrameLoop::Main().Step(1.0 / 60.0);
        EXPECT_EQ(listener.reports.size(), 1u) << "the listener's owner has ended";

        sdk.InitSdk("", "", &listener, second.Token());
        sdk.StartSdk();
    }
    FrameLoop::Main().Step(1.0 / 60.0);
    EXPECT_EQ(listener.reports.size(), 1u) << "a report queued by an SDK that is gone is dropped";
}

TEST_F(SdkStandInTest, MeasurementRevenuesBecomeJournalLinesWithoutTheToken)
{
    LocalMeasurementSdk sdk;
    EXPECT_EQ(sdk.JournalPath(), folder.string() + "/sdk/measurement.jsonl");
    sdk.InitSdk("token-abc");
    sdk.TrackAdRevenue({"mediation", 0.0125, "USD", "network-a", "unit-1", "placement-x"});
    const auto lines = SdkJournal::ReadLines(sdk.JournalPath());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["hasAppToken"], true);
    // No frame has run in this test, so the frame is 0. The six values passed in braces appear in
    // the same order, from source to placement.
    EXPECT_EQ(lines[1].dump(), R"({"utc":"2024-05-01T12:00:00.125Z","frame":0,"call":"TrackAdRevenue",)"
                               R"("source":"mediation","revenue":0.0125,"currency":"USD","network":"network-a",)"
                               R"("adUnit":"unit-1","placement":"placement-x"})");
    EXPECT_EQ(FileText(sdk.JournalPath()).find("token-abc"), std::string::npos);
}

TEST_F(SdkStandInTest, AJournalThatCannotBeWrittenWarnsOnceAndABadLineIsNamedOnReading)
{
    LogCapture log;
    SdkJournal journal((folder / "missing-file-as-folder").string());
    // A folder now stands at the journal's own path, so opening it for writing fails whatever the
    // user's rights. The two writes that follow must share one warning.
    fs::create_directories(folder / "missing-file-as-folder");
    journal.Write({{"call", "a"}});
    journal.Write({{"call", "b"}});
    EXPECT_EQ(log.Count("Cannot write the journal"), 1u);

    EXPECT_TRUE(SdkJournal::ReadLines((folder / "none.jsonl").string()).empty());
    std::ofstream((folder / "bad.jsonl").string()) << "{\"call\":\"a\"}\n[1]\n";
    try {
        SdkJournal::ReadLines((folder / "bad.jsonl").string());
        ADD_FAILURE() << "read";
    } catch (const FormatException& e) {
        EXPECT_NE(std::string(e.what()).find("bad.jsonl, line 2"), std::string::npos) << e.what();
    }
}

TEST_F(SdkStandInTest, SdkSettingsComeFromTheFileAndTheEnvironmentBeatsIt)
{
    EXPECT_EQ(SdkSettings::EnvironmentName("attribution", "devKey"), "LANTERNFALL_ATTRIBUTION_DEV_KEY");
    // A run of capitals stays one word: appID becomes APP_ID, not APP_I_D, while devKey is split
    // before its single capital.
    EXPECT_EQ(SdkSettings::EnvironmentName("attribution", "appID"), "LANTERNFALL_ATTRIBUTION_APP_ID");
    EXPECT_EQ(SdkSettings::EnvironmentName("measurement", "appToken"), "LANTERNFALL_MEASUREMENT_APP_TOKEN");

    auto settings = SdkSettings::FromJson(R"({"attribution": {"devKey": "file-key", "appID": null}})", "test");
    EXPECT_EQ(settings->Get("attribution", "devKey"), "file-key");
    EXPECT_EQ(settings->Get("attribution", "appID"), "");
    EXPECT_EQ(settings->Get("measurement", "appToken"), "");
    {
        // The variables are set after the settings were parsed, so Get has to consult the
        // environment at each call rather than once at loading.
        ScopedEnv key("LANTERNFALL_ATTRIBUTION_DEV_KEY", "env-key");
        ScopedEnv empty("LANTERNFALL_ATTRIBUTION_APP_ID", "");
        EXPECT_EQ(settings->Get("attribution", "devKey"), "env-key");
        EXPECT_EQ(settings->Get("attribution", "appID"), "") << "an empty variable does not count";
    }
    // In order: a top level that is not an object, text that ends too early, a section that is not
    // an object, and a key that is not a string. A null, by contrast, was accepted above.
    for (const char* bad : {"[]", "{", R"({"attribution": "key"})", R"({"attribution": {"devKey": 12}})"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(SdkSettings::FromJson(bad, "test"), FormatException);
    }

    // The shipped file carries every key the stand-ins read, all empty.
    auto shipped = SdkSettings::LoadSettings();
    EXPECT_EQ(shipped->Get("attribution", "devKey"), "");
    EXPECT_EQ(shipped->Get("measurement", "appToken"), "");
}

} // namespace
