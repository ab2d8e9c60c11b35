/*
 * Checks that the attribution component turns its method calls into SDK events and starts the SDK
 * with the right settings. Most tests inject a recording SDK and read back its calls, while one
 * uses the local SDK and reads its journal file. Init hands over the SDK and the settings, and the
 * first frame afterwards runs the start callback that configures and starts it. Without Init, both
 * the events and the start end in warnings.
 */
#include "game/model/attribution/AttributionEvents.h"

#include "engine/async/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/platform/Paths.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/SceneManager.h"
#include "engine/sdk/LocalAttributionSdk.h"
#include "engine/sdk/RecordingAttributionSdk.h"
#include "engine/sdk/SdkJournal.h"
#include "game/model/attribution/AttributionComponentTypes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <unistd.h>

using Publishing::AttributionEvents;

namespace {

// The component on an object of its own, injected with a recording SDK and settings holding the keys.
class AttributionEventsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Engine::SceneManager::Reset();
        // The two keys have different values, so mixing them up would fail the test.
        settings->Set("attribution", "devKey", "settings-dev-key");
        settings->Set("attribution", "appID", "settings-app-id");
    }
    void TearDown() override { Engine::SceneManager::Reset(); }

    // Injects the component but does not start it, since the start callback waits for the next
    // frame. The scene owns the object, so the reference ends with the scene reset or an earlier
    // destruction.
    AttributionEvents& Make(std::shared_ptr<Engine::IAttributionSdk> with)
    {
        auto& events = Engine::GameObject::Create("AttributionEvents").AddComponent<AttributionEvents>();
        events.Init(std::move(with), settings);
        return events;
    }

    std::shared_ptr<Engine::SdkSettings> settings = std::make_shared<Engine::SdkSettings>();
    std::shared_ptr<Engine::RecordingAttributionSdk> sdk = std::make_shared<Engine::RecordingAttributionSdk>();
};

TEST_F(AttributionEventsTest, EachMethodSendsItsEventWithAnEmptyValueMap)
{
    AttributionEvents& events = Make(sdk);
    // Pairs each method with the event name it must send, so one loop can check them all. A new
    // event method needs a row here to be covered.
    const std::pair<void (AttributionEvents::*)(), const char*> methods[] = {
        {&AttributionEvents::LogInterAdEligible, "af_inters_ad_eligible"},
        {&AttributionEvents::LogInterApiCalled, "af_inters_api_called"},
        {&AttributionEvents::LogInterAdDisplayed, "af_inters_displayed"},
        {&AttributionEvents::LogRewardedAdEligible, "af_rewarded_ad_eligible"},
        {&AttributionEvents::LogRewardedApiCalled, "af_rewarded_api_called"},
        {&AttributionEvents::LogRewardedAdDisplayed, "af_rewarded_ad_displayed"},
        {&AttributionEvents::LogLevelAchieved, "af_level_achieved"},
    };
    for (const auto& [method, name] : methods) {
        SCOPED_TRACE(name);
        // Clears the previous row's event, so the size check proves that one call sends exactly
        // one event.
        sdk->ClearEvents();
        (events.*method)();
        ASSERT_EQ(sdk->Events().size(), 1u);
        EXPECT_EQ(sdk->Events()[0], (Engine::RecordingAttributionSdk::SentEvent{name, {}}));
    }
}

// The start callback switches debug mode, initialises with the keys of the settings and starts the SDK; the
// component receives the conversion reports only when asked to, and only while it lives.
TEST_F(AttributionEventsTest, StartingInitialisesTheSdkWithTheSettingsKeysAndTheTemplateSwitches)
{
    AttributionEvents& quiet = Make(sdk);
    // The first frame runs the start callback. The order of the recorded calls matters: the debug
    // switch comes before initialisation, and the start comes last.
    Engine::FrameLoop::Main().Step(1.0 / 60.0);
    EXPECT_EQ(sdk->Calls(), (std::vector<std::string>{"SetIsDebug(false)", "InitSdk", "StartSdk"}));
    EXPECT_EQ(sdk->DevKey(), "settings-dev-key");
    EXPECT_EQ(sdk->AppId(), "settings-app-id");
    EXPECT_FALSE(sdk->HasListener());
    Engine::DestroyImmediate(quiet.gameObject());

    auto second = std::make_shared<Engine::RecordingAttributionSdk>();
    auto& object = Engine::GameObject::Create("Listening");
    auto& listening = object.AddComponent<AttributionEvents>();
    // Both switches must be set before the next frame, because the start callback reads them.
    listening.isDebug = true;
    listening.getConversionData = true;
    listening.Init(second, settings);
    Engine::FrameLoop::Main().Step(1.0 / 60.0);
    EXPECT_EQ(second->Calls().front(), "SetIsDebug(true)");
    ASSERT_TRUE(second->HasListener());

    Engine::LogCapture log;
    // Plays the part of the SDK reporting back. The component writes the payload to the log as it
    // came, behind the name of the callback.
    second->DeliverConversionData(R"({"af_status":"Organic"})");
    second->DeliverAppOpenAttributionFailure("offline");
    EXPECT_TRUE(log.Contains(R"([Attribution] onConversionDataSuccess: {"af_status":"Organic"})"));
    EXPECT_TRUE(log.Contains("[Attribution] onAppOpenAttributionFailure: offline"));
    EXPECT_FALSE(log.Contains("settings-dev-key"));

    // Destroyed at once and not at the end of the frame, so the listener must be gone by the next
    // line.
    Engine::DestroyImmediate(object);
    EXPECT_FALSE(second->HasListener()) << "the SDK lets go of a destroyed component";
    second->DeliverConversionData("late");
    EXPECT_FALSE(log.Contains("late"));
}

// The events of a short play through the desktop stand-in, read back from its journal in the data folder.
TEST_F(AttributionEventsTest, ASequenceOfEventsIsWrittenToTheLocalJournalInOrder)
{
    // A writable array, because mkdtemp replaces the X characters in place with a unique suffix.
    char pattern[] = "/tmp/lf-attribution-XXXXXX";
    const std::string folder = ::mkdtemp(pattern);
    // Set before the SDK is made, so that its journal is written under this test's own folder.
    Engine::Paths::SetDataFolder(folder);
    auto local = std::make_shared<Engine::LocalAttributionSdk>();
    AttributionEvents& events = Make(local);
    // Runs the start callback first, so the three start calls stand ahead of the events in the
    // journal.
    Engine::FrameLoop::Main().Step(1.0 / 60.0);
    events.LogInterAdEligible();
    events.LogInterApiCalled();
    events.LogInterAdDisplayed();
    events.LogRewardedAdEligible();
    events.LogRewardedApiCalled();
    events.LogRewardedAdDisplayed();
    events.LogLevelAchieved();
    // Sent twice on purpose: the journal must keep both entries and not merge equal events.
    events.LogLevelAchieved();

    std::vector<std::string> lines;
    // Turns each JSON entry into one line of text. A start call gives just its name, while an
    // event also gives its own name and values, as in "SendEvent af_level_achieved {}".
    for (const auto& line : Engine::SdkJournal::ReadLines(folder + "/sdk/attribution.jsonl")) {
        std::string text = line["call"].get<std::string>();
        if (line.contains("eventName")) {
            text += " " + line["eventName"].get<std::string>() + " " + line["eventValues"].dump();
        }
        lines.push_back(text);
    }
    EXPECT_EQ(lines,
              (std::vector<std::string>{"SetIsDebug", "InitSdk", "StartSdk", "SendEvent af_inters_ad_eligible {}",
                                        "SendEvent af_inters_api_called {}", "SendEvent af_inters_displayed {}",
                                        "SendEvent af_rewarded_ad_eligible {}", "SendEvent af_rewarded_api_called {}",
                                        "SendEvent af_rewarded_ad_displayed {}", "SendEvent af_level_achieved {}",
                                        "SendEvent af_level_achieved {}"}));
    // The data folder is a static setting that outlives this test, so it is changed before the
    // folder is deleted.
    Engine::Paths::SetDataFolder("");
    std::filesystem::remove_all(folder);
}

TEST_F(AttributionEventsTest, AnEventBeforeTheInjectionIsDroppedWithAWarning)
{
    // Init is left out here, so the component has neither an SDK nor settings.
    auto& events = Engine::GameObject::Create("Bare").AddComponent<AttributionEvents>();
    Engine::LogCapture log;
    events.LogLevelAchieved();
    // Runs the start callback, which must log its own warning and not use the absent SDK. Each
    // warning is expected exactly once.
    Engine::FrameLoop::Main().Step(1.0 / 60.0);
    EXPECT_EQ(log.Count("the event af_level_achieved is dropped"), 1u);
    EXPECT_EQ(log.Count("started without its attribution SDK"), 1u);
}

TEST_F(AttributionEventsTest, TheTemplateCarriesTheSdkSwitches)
{
    // The template names the component by a string, so the type must be registered before an
    // instance can be built from it.
    Publishing::RegisterAttributionComponentTypes();
    auto prefab = Engine::ObjectTemplate::Parse(
        R"({"name": "Attribution", "components": [{"type": "AttributionEvents",
            "fields": {"isDebug": true, "getConversionData": true}}]})",
        "AttributionEvents.json");
    auto* events = Engine::Instantiate(*prefab).GetComponent<AttributionEvents>();
    ASSERT_NE(events, nullptr);
    // Both switches are off unless set, as the quiet component above shows, so true here can only
    // come from the template's fields.
    EXPECT_TRUE(events->isDebug);
    EXPECT_TRUE(events->getConversionData);
}

} // namespace
