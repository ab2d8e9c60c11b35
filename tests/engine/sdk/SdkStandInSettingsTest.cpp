// The stand-ins' settings file: every member read, relative values files found beside it, and a missing or
// malformed file giving one log line and the built-in settings.
#include "SdkTestSupport.h"

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/sdk/SdkStandInSettings.h"

#include <cstdlib>

namespace SdkTesting {
namespace {

using Engine::LogCapture;
using Engine::RemoteFetchOutcome;
using Engine::SdkStandInSettings;

// Nothing is added to the shared fixture here. The tests take the private folder and Write from
// it, which puts a settings file there and returns its path.
class SdkStandInSettingsTest : public SdkTest {};

TEST_F(SdkStandInSettingsTest, EveryMemberIsReadAndTheRestKeepTheirBuiltInValues)
{
    // The second argument is the name used in error messages and the third is the folder a
    // relative values file is joined to: "values/remote.json" with "/base" gives
    // "/base/values/remote.json". The test creates neither on disk, so the joined path is checked
    // as text only.
    auto s = SdkStandInSettings::FromJson(R"({
        "adMediation": {"initDelay": 0.1, "seed": 9, "rewardAfterHidden": true,
                        "interstitial": {"fillRate": 0.5, "loadDelay": 3, "failureMessage": "Empty",
                                         "networkName": "NetB", "revenue": 0.02, "placement": "p"},
                        "rewarded": {"countdown": 4, "rewardLabel": "coins", "rewardAmount": 10}},
        "appOpenSdk": {"fillRate": 0.25, "presentFailureMessage": "Nope"},
        "remoteConfig": {"valuesFile": "values/remote.json", "fetchOutcome": "pending", "fetchDelay": 7}})",
                                          "settings.json", "/base");
    // Comparing doubles exactly is sound here: 0.1 in the JSON text and 0.1 in the source both
    // round to the same nearest double, and no arithmetic happens in between.
    EXPECT_EQ(s.adMediation.initDelay, 0.1);
    EXPECT_EQ(s.adMediation.seed, 9u);
    EXPECT_TRUE(s.adMediation.rewardAfterHidden);
    EXPECT_EQ(s.adMediation.interstitial.fillRate, 0.5);
    EXPECT_EQ(s.adMediation.interstitial.loadDelay, 3);
    EXPECT_EQ(s.adMediation.interstitial.failureMessage, "Empty");
    EXPECT_EQ(s.adMediation.interstitial.networkName, "NetB");
    EXPECT_EQ(s.adMediation.interstitial.revenue, 0.02);
    EXPECT_EQ(s.adMediation.interstitial.placement, "p");
    EXPECT_EQ(s.adMediation.rewarded.countdown, 4);
    EXPECT_EQ(s.adMediation.rewarded.rewardLabel, "coins");
    EXPECT_EQ(s.adMediation.rewarded.rewardAmount, 10);
    EXPECT_EQ(s.adMediation.banner.fillRate, 1.0); // left out: built in
    EXPECT_EQ(s.appOpenSdk.fillRate, 0.25);
    EXPECT_EQ(s.appOpenSdk.presentFailureMessage, "Nope");
    EXPECT_EQ(s.remoteConfig.valuesFile, "/base/values/remote.json");
    EXPECT_EQ(s.remoteConfig.fetchOutcome, RemoteFetchOutcome::Pending);
    EXPECT_EQ(s.remoteConfig.fetchDelay, 7);
}

TEST_F(SdkStandInSettingsTest, AWrongValueNamesTheFileAndTheMember)
{
    // Each pair is a settings text and a fragment its error must contain. The cases are a number
    // out of range (1.5 and -1), a wrong type in both directions, an unknown word for an enum, an
    // array where an object belongs, and text that ends too early. The last has no member to name,
    // so its fragment is the parse message.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"adMediation": {"interstitial": {"fillRate": 1.5}}})", "adMediation.interstitial.fillRate"},
        {R"({"adMediation": {"rewarded": {"loadDelay": -1}}})", "adMediation.rewarded.loadDelay"},
        {R"({"adMediation": {"rewarded": {"rewardAmount": "ten"}}})", "adMediation.rewarded.rewardAmount"},
        {R"({"appOpenSdk": {"failureMessage": 3}})", "appOpenSdk.failureMessage"},
        {R"({"remoteConfig": {"fetchOutcome": "later"}})", "remoteConfig.fetchOutcome"},
        {R"({"remoteConfig": []})", "remoteConfig"},
        {R"({"adMediation": )", "not valid JSON"},
    };
    for (const auto& [text, member] : cases) {
        SCOPED_TRACE(text);
        try {
            SdkStandInSettings::FromJson(text, "settings.json", "");
            // ADD_FAILURE records a failure without throwing, so the catch below cannot swallow it
            // and the remaining cases still run.
            ADD_FAILURE() << "accepted";
        } catch (const Engine::FormatException& e) {
            EXPECT_NE(std::string(e.what()).find("settings.json"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(member), std::string::npos) << e.what();
        }
    }
}

TEST_F(SdkStandInSettingsTest, AMissingOrMalformedFileGivesOneLogLineAndTheBuiltInSettings)
{
    // The first path is never created, while the second file exists but ends inside an open array.
    const std::string paths[] = {(folder / "absent.json").string(), Write("broken.json", "{\"adMediation\": [")};
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        // The capture starts anew for each path and before Load, so the count of one belongs to
        // this file alone.
        LogCapture log;
        // Load does not let the FormatException of FromJson through: a bad file becomes a log line
        // and default settings.
        SdkStandInSettings s = SdkStandInSettings::Load(path);
        EXPECT_EQ(log.Entries().size(), 1u);
        EXPECT_TRUE(log.Contains(path));
        EXPECT_EQ(s.adMediation.interstitial.fillRate, 1.0);
        EXPECT_EQ(s.remoteConfig.fetchOutcome, RemoteFetchOutcome::Success);
    }
}

TEST_F(SdkStandInSettingsTest, TheShippedSettingsReadAndTheEnvironmentChoosesTheValuesFile)
{
    LogCapture log;
    SdkStandInSettings shipped = SdkStandInSettings::Load(std::string(SDK_ASSETS_DIR) + "/settings/SdkStandIn.json");
    EXPECT_TRUE(log.Entries().empty());
    // The values file named by the shipped settings has to exist once its path is resolved, so
    // moving either file without the other fails here.
    EXPECT_TRUE(fs::exists(shipped.remoteConfig.valuesFile)) << shipped.remoteConfig.valuesFile;

    ::setenv(SdkStandInSettings::ValuesFileEnvironment, "/elsewhere/values.json", 1);
    // The variable is looked up during Load, so a fresh Load is needed after setting it. Its path
    // replaces the one from the file unchanged, and is accepted although the test creates no such
    // file.
    SdkStandInSettings replaced = SdkStandInSettings::Load(std::string(SDK_ASSETS_DIR) + "/settings/SdkStandIn.json");
    ::unsetenv(SdkStandInSettings::ValuesFileEnvironment);
    EXPECT_EQ(replaced.remoteConfig.valuesFile, "/elsewhere/values.json");
}

} // namespace
} // namespace SdkTesting
