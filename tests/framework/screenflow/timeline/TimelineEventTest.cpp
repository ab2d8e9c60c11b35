// Timeline event clips: handler keys resolved through the declared methods of the bound object's
// components, their arguments converted from text, and what is refused or only logged.
#include "TimelineTracksSupport.h"

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "framework/screenflow/timeline/ComponentMethods.h"
#include "framework/screenflow/timeline/EventInvocationInfo.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace TimelineTests {

// The values count from 0, so the text "2" in the table below stands for Angry, and Feel writes it
// down as that number.
enum class Mood { Calm, Happy, Angry };

// Writes down every call a timeline makes on it.
class Recorder : public Engine::Component {
public:
    // Holds the calls in order with their converted arguments, so one comparison checks which
    // method ran, how often and with what.
    std::vector<std::string> calls;
    void Ping() { calls.push_back("Ping"); }
    void Score(int value) { calls.push_back("Score(" + std::to_string(value) + ")"); }
    // std::to_string writes six decimals, so 2.5 becomes "2.500000" and is cut to "2.5". Three
    // characters suit values from 0 up to below 10.
    void Speed(float value) { calls.push_back("Speed(" + std::to_string(value).substr(0, 3) + ")"); }
    void Say(const std::string& text) { calls.push_back("Say(" + text + ")"); }
    void Flag(bool value) { calls.push_back(value ? "Flag(true)" : "Flag(false)"); }
    void Feel(Mood mood) { calls.push_back("Feel(" + std::to_string(static_cast<int>(mood)) + ")"); }
    // Takes a type that text can't be converted to. It would write down a call, so an empty list
    // proves the call was refused.
    void Aim(Engine::Vector2) { calls.push_back("Aim"); }
    // Declared below like the others, but its return value rules it out as a handler.
    int Count() const { return static_cast<int>(calls.size()); }
    // Lets a test see that an exception from a handler ends up in the log and doesn't reach the
    // frame loop.
    void Fail() { throw Engine::InvalidOperationException("the bell cracked"); }
};

// Shout is known only to this class, while Ping and the rest come from the base; the base class
// test needs both kinds.
class LoudRecorder : public Recorder {
public:
    void Shout() { calls.push_back("Shout"); }
};

} // namespace TimelineTests

using namespace Engine;
using namespace TimelineTests;
using Kelvane::CustomTimeline::ComponentMethods;
using Kelvane::CustomTimeline::EventInvocationInfo;
using ::testing::HasSubstr;

namespace {

// Declares the recorders' methods before any test runs, since a handler key is resolved through
// these declared names.
class TimelineEventTest : public TracksTest {
protected:
    void SetUp() override
    {
        TracksTest::SetUp();
        ComponentMethods::Declare<Recorder, Component>()
            .Method("Ping", &Recorder::Ping)
            .Method("Score", &Recorder::Score)
            .Method("Speed", &Recorder::Speed)
            .Method("Say", &Recorder::Say)
            .Method("Flag", &Recorder::Flag)
            .Method("Feel", &Recorder::Feel)
            .Method("Aim", &Recorder::Aim)
            .Method("Count", &Recorder::Count)
            .Method("Fail", &Recorder::Fail);
        // The second type names the base whose declared methods are inherited, so only Shout has
        // to be added.
        ComponentMethods::Declare<LoudRecorder, Recorder>().Method("Shout", &LoudRecorder::Shout);
    }
    // A timeline whose event clip starts at 0.1 s, played for 0.3 s.
    static std::string EventClip(const std::string& key, bool withParam, const std::string& arg)
    {
        // Builds just the params object of the clip; the times are given to OneClip. Key and
        // argument are pasted in unescaped, so they must not contain quotes or backslashes.
        return R"({"HandlerKey": ")" + key + R"(", "IsMethodWithParam": )" + (withParam ? "true" : "false") +
               R"(, "ArgValue": ")" + arg + R"("})";
    }
};

// Each row is played on its own target and checked twice, for the calls made and for the lines
// logged. A key is split at its last dot: "TimelineTests.Recorder.Ping" is class
// TimelineTests.Recorder, method Ping, and the class part may be written with "::" or with dots.
TEST_F(TimelineEventTest, KeysNameAComponentClassAndAMethodWithItsArgument)
{
    struct Case {
        const char* key;
        bool withParam;
        const char* arg;
        std::vector<std::string> calls;
        const char* logged; // a fragment of the one line logged, or empty
    };
    // Refusals come in two kinds. An empty key, "none" in any case, or a method that doesn't fit
    // the call is passed over silently, while a malformed key, an unknown class, an unusable
    // argument type or a throwing handler logs one line. Bad text for a supported type is no
    // refusal: "fast" still calls Speed, with 0.
    const Case cases[] = {
        {"TimelineTests::Recorder.Ping", false, "", {"Ping"}, ""},
        {"TimelineTests.Recorder.Ping", false, "", {"Ping"}, ""},
        {"TimelineTests::Recorder.Score", true, " 12 ", {"Score(12)"}, ""},
        {"TimelineTests::Recorder.Speed", true, "fast", {"Speed(0.0)"}, ""},
        {"TimelineTests::Recorder.Speed", true, "2.5", {"Speed(2.5)"}, ""},
        {"TimelineTests::Recorder.Say", true, "hello there", {"Say(hello there)"}, ""},
        {"TimelineTests::Recorder.Flag", true, "TRUE", {"Flag(true)"}, ""},
        {"TimelineTests::Recorder.Feel", true, "2", {"Feel(2)"}, ""},
        {"TimelineTests::Recorder.Aim", true, "1,2", {}, "Could not parse argument value 1,2 for method Aim. Ignoring"},
        {"TimelineTests::Recorder.Ping", true, "1", {}, ""},  // no Ping with a parameter: nothing to call
        {"TimelineTests::Recorder.Count", false, "", {}, ""}, // returns a value: not an event handler
        {"TimelineTests::Recorder.Fail",
         false,
         "",
         {},
         "Exception while executing timeline event Fail InvalidOperationException: the bell cracked"},
        {"none", false, "", {}, ""},
        {"NoNe", true, "1", {}, ""},
        {"", false, "", {}, ""},
        {"Ping", false, "", {}, "Unable to parse callback method: Ping"},
        {".Ping", false, "", {}, "Unable to parse callback method: .Ping"},
        {"TimelineTests::Recorder.", false, "", {}, "Unable to parse callback method: TimelineTests::Recorder."},
        {"Game::Nobody.Ping",
         false,
         "",
         {},
         "Unable to find target behaviour: key Game::Nobody.Ping typename Game::Nobody"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " (" + c.arg + ")");
        GameObject& go = GameObject::Create("Target");
        Recorder& recorder = go.AddComponent<Recorder>();
        // Made anew for each row, so a line logged by one case can't be counted in the next.
        LogCapture log;
        PlayableDirector& d =
            Director(go, OneClip("TimelineEventTrack", EventClip(c.key, c.withParam, c.arg), 0.1, 0.5), &go);
        d.Play();
        // Three frames take the head to about 0.3, inside the clip that runs from 0.1 to 0.6. It
        // spends several frames there, yet the handler is called once.
        Frames(3);
        EXPECT_EQ(recorder.calls, c.calls);
        std::vector<LogEntry> lines = log.Entries();
        if (*c.logged == '\0') {
            // The message after << is only built when the check fails, so front() isn't called on
            // an empty list.
            EXPECT_TRUE(lines.empty()) << lines.front().text;
        } else {
            // ASSERT, because lines[0] below needs an entry; a failure here also ends the
            // remaining rows.
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_THAT(lines[0].text, HasSubstr(c.logged));
        }
        // Removes the target with its director, so that it doesn't play on during the next row's
        // frames.
        DestroyImmediate(go);
    }
}

// The class in the key selects the component and may be a base of it; the method is then looked up
// on the component's actual class, inherited ones included.
TEST_F(TimelineEventTest, ABaseClassNameFindsTheDerivedComponentWithItsInheritedMethods)
{
    GameObject& go = GameObject::Create("Target");
    // A plain Recorder stands first on the object, so the LoudRecorder keys have to pass over it
    // to reach the second component.
    go.AddComponent<Recorder>().calls.push_back("(first)");
    LoudRecorder& loud = go.AddComponent<LoudRecorder>();
    auto asset = Timeline(R"({"tracks": [{"type": "TimelineEventTrack", "name": "Track", "clips": [
        {"start": 0.1, "duration": 0.1, "params": {"HandlerKey": "TimelineTests::LoudRecorder.Ping"}},
        {"start": 0.2, "duration": 0.1, "params": {"HandlerKey": "TimelineTests::LoudRecorder.Shout"}}]}]})");
    GameObject& other = GameObject::Create("Other");
    LoudRecorder& onlyLoud = other.AddComponent<LoudRecorder>();
    // Names the base class with a method only the derived class has. This works because the
    // object's one component is a LoudRecorder.
    auto byBase = OneClip("TimelineEventTrack", R"({"HandlerKey": "TimelineTests::Recorder.Shout"})", 0.1, 0.5);
    Director(go, asset, &go).Play();
    Director(other, byBase, &onlyLoud).Play();
    // Four frames reach 0.4, past the starts at 0.1 and 0.2, which also fixes the order Ping,
    // Shout. The clips leave out the argument settings and are called without one.
    Frames(4);
    EXPECT_EQ(loud.calls, (std::vector<std::string>{"Ping", "Shout"}));
    EXPECT_EQ(onlyLoud.calls, (std::vector<std::string>{"Shout"})) << "bound to a component: its object's components";
}

// The clip covers 0.2 to 0.4. The first evaluation of a graph and later ones behave differently,
// so the order of these steps matters.
TEST_F(TimelineEventTest, AClipFiresWhenPlayedThroughNotWhenTheTimeIsMovedThere)
{
    GameObject& go = GameObject::Create("Target");
    Recorder& recorder = go.AddComponent<Recorder>();
    PlayableDirector& d =
        Director(go, OneClip("TimelineEventTrack", R"({"HandlerKey": "TimelineTests::Recorder.Ping"})", 0.2, 0.2), &go);
    d.SetTime(0);
    // Needed before the scrub: a first evaluation inside the clip would fire it, as the last part
    // of the test shows.
    d.Evaluate(); // the graph's first frame, before the clip
    d.SetTime(0.3);
    d.Evaluate(); // scrubbing into the clip: no time passes
    EXPECT_TRUE(recorder.calls.empty());
    // Takes the head out of the clip again, so that playing enters it from the front.
    d.SetTime(0);
    d.Evaluate();
    d.Play();
    // Five frames reach 0.5 and so cross the whole clip, which gives one call.
    Frames(5);
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"Ping"}));

    // A clip under the play head when the graph is first evaluated fires, even without time passing.
    d.Stop();
    d.SetTime(0.25);
    d.Evaluate();
    EXPECT_EQ(recorder.calls.size(), 2u);
}

// A track without a binding doesn't fall back on the director's own object, although that object
// has a fitting Recorder.
TEST_F(TimelineEventTest, AnUnboundTrackHasNoTargetForItsKey)
{
    GameObject& go = GameObject::Create("Target");
    go.AddComponent<Recorder>();
    LogCapture log;
    PlayableDirector& d =
        Director(go, OneClip("TimelineEventTrack", R"({"HandlerKey": "TimelineTests::Recorder.Ping"})"));
    // OneClip's default start is 0, so the clip is under the head at once and both lines are
    // logged without running a frame.
    d.Play();
    EXPECT_EQ(log.Count("is bound to nothing"), 1u);
    EXPECT_EQ(log.Count("No target set for key TimelineTests::Recorder.Ping"), 1u);

    // Another director playing the same timeline with its own binding calls its own object only.
    auto asset = d.PlayableAsset();
    GameObject& other = GameObject::Create("Other");
    Recorder& mine = other.AddComponent<Recorder>();
    Director(other, asset, &other).Play();
    // Stopping and playing again fires the clip a second time: the missing target is now logged
    // twice, and the other director's recorder still has its single call.
    d.Stop();
    d.Play();
    EXPECT_EQ(mine.calls, (std::vector<std::string>{"Ping"}));
    EXPECT_EQ(log.Count("No target set for key"), 2u);
}

// Conversion doesn't throw or report bad text, it returns zero or false. Whether the text was
// valid has to be asked through IsValidAsType.
TEST_F(TimelineEventTest, TextArgumentsConvertOrFallBackToZero)
{
    EXPECT_EQ(EventInvocationInfo::ConvertToType<int>("42"), 42);
    EXPECT_EQ(EventInvocationInfo::ConvertToType<int>("+7"), 7);
    // The whole text must fit the type: "4.2" gives 0 and isn't cut to 4.
    EXPECT_EQ(EventInvocationInfo::ConvertToType<int>("4.2"), 0);
    // Larger than a 32-bit int can hold (2147483647), so it counts as unreadable and isn't
    // clamped.
    EXPECT_EQ(EventInvocationInfo::ConvertToType<int>("99999999999"), 0);
    EXPECT_EQ(EventInvocationInfo::ConvertToType<float>("-1.5e1"), -15.0f);
    EXPECT_EQ(EventInvocationInfo::ConvertToType<float>(""), 0.0f);
    // Spaces around the word and its case don't matter, but only true and false are words for a
    // bool; "yes" gives false.
    EXPECT_TRUE(EventInvocationInfo::ConvertToType<bool>(" false ") == false);
    EXPECT_TRUE(EventInvocationInfo::ConvertToType<bool>("True"));
    EXPECT_FALSE(EventInvocationInfo::ConvertToType<bool>("yes"));
    EXPECT_TRUE(EventInvocationInfo::IsValidAsType("anything", typeid(std::string)));
    EXPECT_TRUE(EventInvocationInfo::IsValidAsType("3", typeid(int)));
    EXPECT_FALSE(EventInvocationInfo::IsValidAsType("three", typeid(float)));
    // The type must match exactly: double is refused although float is supported.
    EXPECT_FALSE(EventInvocationInfo::IsValidAsType("1", typeid(double))) << "only the supported types";
    EXPECT_EQ(EventInvocationInfo::SupportedTypes().size(), 4u);
}

} // namespace
