// The framework's track kinds in timelines played by a director: one table where they share a
// shape, then what each kind does at its edges.
#include "TimelineTracksSupport.h"

#include "engine/anim/LegacyAnimation.h"
#include "engine/core/Log.h"
#include "engine/timeline/TrackTypes.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/WorldText.h"
#include "framework/screenflow/timeline/ComponentMethods.h"
#include "framework/screenflow/timeline/CounterText.h"
#include "framework/screenflow/timeline/RichUITextCounterTrack.h"
#include "framework/screenflow/timeline/TimelineDirectorExtensions.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

namespace TimelineTests {

// Records what timeline events call on it.
class Bell : public Engine::Component {
public:
    std::vector<std::string> rung;
    // Keeps the argument and one entry per call, so a wrong value, a missed event and a repeated
    // one all give different records.
    void Ring(int times) { rung.push_back("Ring(" + std::to_string(times) + ")"); }
};

} // namespace TimelineTests

using namespace Engine;
using namespace TimelineTests;
using Kelvane::CustomTimeline::ComponentMethods;
using Kelvane::CustomTimeline::CounterText;
using Kelvane::CustomTimeline::TimelineDirectorExtensions;

namespace {

// Malformed JSON throws from the parser, so a typo in a test's clip fails that test instead of
// giving an empty clip.
std::shared_ptr<LegacyAnimationClip> AnimationClip(const std::string& json)
{
    FieldReader r("test", "clip");
    return LegacyAnimationClip::FromJson(nlohmann::json::parse(json), r);
}

// Each kind, by the name timeline files use, with one clip from 0 to 1 s, played for 0.5 s on a
// stage object that carries what the kind acts on.
TEST_F(TracksTest, EveryKindPlaysFromATimelineFileInADirector)
{
    // The event track finds its method by text, so Bell.Ring has to be declared before a timeline
    // that names it plays. The "3" in the parameters is text as well and reaches Ring as the int
    // 3.
    ComponentMethods::Declare<Bell, Component>().Method("Ring", &Bell::Ring);
    struct Case {
        const char* type;
        const char* params;
        bool bound;
        std::function<void(GameObject&)> prepare;
        std::function<std::string(GameObject&, PlayableDirector&)> observe;
        const char* expected;
    };
    // `bound` tells whether the track gets the stage object as its binding; kinds that act on the
    // time scale or on the director itself get none. `prepare` adds the component the kind works
    // on, and `observe` turns the outcome into text so that one comparison serves all rows.
    const Case cases[] = {
        {"CustomAnimationTrack", R"({"animationName": "Spin", "speed": 2, "wrapMode": "Loop"})", true,
         [](GameObject& stage) {
             auto& anim = stage.AddComponent<LegacyAnimation>();
             anim.AddClip(AnimationClip(R"({"name": "Spin", "curves": [
                 {"property": "localEulerAngles.z", "keys": [[0, 0], [1, 90]]}]})"),
                          "Spin");
         },
         [](GameObject& stage, PlayableDirector&) {
             LegacyAnimationState* spin = stage.GetComponent<LegacyAnimation>()->GetState("Spin");
             return std::string(spin->Enabled() ? "playing" : "stopped") + " at speed " +
                    CounterText::Number(spin->Speed()) + (spin->GetWrapMode() == WrapMode::Loop ? ", looping" : "");
         },
         "playing at speed 2, looping"},
        {"SliderTrack", R"({"startValue": 2, "endValue": 4})", true,
         [](GameObject& stage) { stage.AddComponent<Slider>().SetMaxValue(10); },
         [](GameObject& stage, PlayableDirector&) {
             // Half of the clip has passed, so the value is 2 + 0.5 * (4 - 2) = 3. The slider has
             // no half-frame lead as the counters do; with one it would show 3.1.
             return CounterText::Number(stage.GetComponent<Slider>()->Value());
         },
         "3"},
        {"RichTextCounterTrack", R"({"startValue": 0, "endValue": 10, "format": "{0} coins"})", true,
         [](GameObject& stage) { stage.AddComponent<WorldText>(); },
         [](GameObject& stage, PlayableDirector&) { return stage.GetComponent<WorldText>()->GetText(); },
         "6 coins"}, // (0.5 + half a frame) of 10 is 5.5, which rounds to even
        {"RichUITextCounterTrack", R"({"startValue": 0, "endValue": 1, "format": "{0}%"})", true,
         [](GameObject& stage) { stage.AddComponent<Text>(); },
         [](GameObject& stage, PlayableDirector&) { return stage.GetComponent<Text>()->GetText(); }, "0.55%"},
        {"TimeScaleTrack", R"({"timeScale": 0.5})", false, [](GameObject&) {},
         [](GameObject&, PlayableDirector&) { return CounterText::Number(Time::TimeScale()); }, "0.5"},
        {"MarkerTrack", "{}", false, [](GameObject&) {},
         [](GameObject&, PlayableDirector& director) {
             // This row does its work here, after the frames: the head is put at 0.7 s and the
             // jump by track and clip name takes it back to the clip's start at 0.
             director.SetTime(0.7);
             TimelineDirectorExtensions::JumpTo(director, "Track", "Clip");
             return CounterText::Number(director.GetTime());
         },
         "0"},
        {"TimelineEventTrack",
         R"({"HandlerKey": "TimelineTests::Bell.Ring", "IsMethodWithParam": true, "ArgValue": "3"})", true,
         [](GameObject& stage) { stage.AddComponent<Bell>(); },
         [](GameObject& stage, PlayableDirector&) {
             std::string all;
             // The calls are joined without a separator, so an event fired twice would read
             // "Ring(3)Ring(3)" and fail.
             for (const auto& r : stage.GetComponent<Bell>()->rung) {
                 all += r;
             }
             return all;
         },
         "Ring(3)"},
        {"TimeMachineTrack", R"({"action": "JumpToTime", "timeToJumpTo": 0.75})", false, [](GameObject&) {},
         [](GameObject&, PlayableDirector& director) { return CounterText::Number(director.GetTime()); },
         "0.75"}, // held there: the jump lands inside the clip, so it jumps again every frame
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_TRUE(TrackTypes::Contains(c.type));
        GameObject& stage = GameObject::Create("Stage");
        c.prepare(stage);
        LogCapture log;
        PlayableDirector& director = Director(stage, OneClip(c.type, c.params), c.bound ? &stage : nullptr);
        director.Play();
        Frames(5);
        EXPECT_EQ(c.observe(stage, director), c.expected);
        // The message after << is evaluated only when the check fails, so front() is not called on
        // an empty list.
        EXPECT_TRUE(log.Lines(LogType::Error).empty()) << log.Lines(LogType::Error).front();
        DestroyImmediate(stage);
        // The time scale is global and outlives the stage object, so it is put back before the
        // next row steps its frames.
        Time::SetTimeScale(1);
    }
}

TEST_F(TracksTest, CountersCountHalfAFrameAheadAndRoundHalvesToEven)
{
    // The UI counter: 0.49 s into a 1 s clip, in a frame of 0.02 s, the progress is (0.49 + 0.01) / 1.
    GameObject& label = GameObject::Create("Label");
    Text& text = label.AddComponent<Text>();
    auto ui = OneClip("RichUITextCounterTrack", R"({"startValue": 0, "endValue": 100, "format": "{0} pts"})");
    PlayableDirector& director = Director(label, ui, &label);
    std::vector<float> heard;
    // The listener is added to the clip asset's template before Play(), while the text is written
    // by the behaviour of the running playback. The check below shows that a playback reports to
    // the template's listeners too.
    auto* clip = ui->FindTrack("Track")->GetClip(0).AssetAs<Kelvane::CustomTimeline::RichUITextCounterClip>();
    auto listening = clip->templateBehaviour.onUpdate.Subscribe([&](float v) { heard.push_back(v); });
    // One frame of 0.02 s takes the head from 0.47 to 0.49 s, and half of that frame added on
    // gives exactly 0.5, so the label reads 50. Without the lead it would be 49.
    director.SetTime(0.47);
    director.Play();
    Frames(1, 0.02);
    EXPECT_EQ(text.GetText(), "50 pts");
    // An assertion, because back() on an empty vector is undefined.
    ASSERT_FALSE(heard.empty()) << "the template's listeners hear the playbacks";
    EXPECT_EQ(heard.back(), 50.0f);
    director.Stop();

    // The integer counter, its progress from a curve; 3 decimals for the UI counter.
    struct Case {
        const char* type;
        int start, end;
        const char* curve;
        const char* shown;
    };
    // A curve given as one number is constant, so the progress does not depend on the time or on
    // the half-frame lead. The integer counter gets 10 * 0.25 = 2.5, shown as 2, and 14 * 0.25 =
    // 3.5, shown as 4; counting down, 10 - 2.5 = 7.5 gives 8. The UI counter keeps its fraction.
    const Case cases[] = {
        {"RichTextCounterTrack", 0, 10, "0.25", "2"},         {"RichTextCounterTrack", 0, 14, "0.25", "4"},
        {"RichTextCounterTrack", 0, 10, "0.75", "8"},         {"RichTextCounterTrack", 10, 0, "0.25", "8"},
        {"RichUITextCounterTrack", 0, 1, "0.33333", "0.333"}, {"RichUITextCounterTrack", 0, 3, "0.5", "1.5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.curve);
        GameObject& go = GameObject::Create("Counter");
        // The parameters have no format, so the bare number is expected as text.
        std::string params = R"({"curveType": "Custom", "curve": )" + std::string(c.curve) + R"(, "startValue": )" +
                             std::to_string(c.start) + R"(, "endValue": )" + std::to_string(c.end) + "}";
        // The integer counter writes to a WorldText and the UI counter to a Text, so the object
        // gets the one that suits its row.
        bool world = std::string(c.type) == "RichTextCounterTrack";
        if (world) {
            go.AddComponent<WorldText>();
        } else {
            go.AddComponent<Text>();
        }
        PlayableDirector& d = Director(go, OneClip(c.type, params), &go);
        d.SetTime(0.5);
        // Evaluate applies the timeline at the time just set, without playing and without a frame
        // going by.
        d.Evaluate();
        EXPECT_EQ(world ? go.GetComponent<WorldText>()->GetText() : go.GetComponent<Text>()->GetText(), c.shown);
        DestroyImmediate(go);
    }
}

TEST_F(TracksTest, TracksBoundToTheWrongKindOfObjectDoNothing)
{
    GameObject& stage = GameObject::Create("Stage");
    Text& text = stage.AddComponent<Text>();
    text.SetText("untouched");
    // The stage object carries nothing but a Text, so each of these bindings resolves to an object
    // that lacks the component the kind needs.
    const char* kinds[][2] = {
        {"CustomAnimationTrack", R"({"animationName": "Spin"})"},
        {"SliderTrack", R"({"startValue": 0, "endValue": 1})"},
        {"RichTextCounterTrack", R"({"startValue": 0, "endValue": 10})"}, // a UI text is not a world text
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind[0]);
        LogCapture log;
        PlayableDirector& d = Director(stage, OneClip(kind[0], kind[1]), &stage);
        d.Play();
        Frames(3);
        EXPECT_EQ(text.GetText(), "untouched");
        // No entry of any type is allowed here, where the table test above looks at errors alone:
        // a mismatched binding is passed over in silence.
        EXPECT_TRUE(log.Entries().empty());
        // Only the director component goes. The stage and its text stay for the next kind, which
        // then meets no director left from the one before.
        DestroyImmediate(d);
    }
}

TEST_F(TracksTest, ASliderFollowsItsCurveOrItsClipTime)
{
    GameObject& go = GameObject::Create("Volume");
    Slider& slider = go.AddComponent<Slider>();
    // The range has to reach 100 for the slider to hold the values the clips set.
    slider.SetMaxValue(100);
    auto asset = Timeline(R"({"tracks": [{"type": "SliderTrack", "name": "Track", "clips": [
        {"start": 0, "duration": 2, "params": {"startValue": 0, "endValue": 100}},
        {"start": 2, "duration": 1, "params": {"startValue": 50, "endValue": 100, "curveType": "Custom",
                                               "curve": [[0, 0], [0.5, 1], [1, 0]]}}]}]})");
    PlayableDirector& d = Director(go, asset, &go);
    // The first clip is linear over 2 s: 0.5 s is a quarter of it, so 25. The second starts at 2
    // s, and its curve rises to 1 halfway and falls back: at 2.25 s the curve gives 0.5, so 50 +
    // 0.5 * 50 = 75; at 2.5 s it gives 1, so 100; at 2.75 s it is back at 0.5.
    const std::pair<double, float> samples[] = {{0.5, 25}, {1.5, 75}, {2.25, 75}, {2.5, 100}, {2.75, 75}};
    for (auto [time, value] : samples) {
        d.SetTime(time);
        d.Evaluate();
        EXPECT_NEAR(slider.Value(), value, 1e-3) << time;
    }
}

TEST_F(TracksTest, TheTimeScaleHoldsWhileItsClipPlaysAndReturnsToOne)
{
    GameObject& go = GameObject::Create("Slowdown");
    PlayableDirector& d = Director(go, OneClip("TimeScaleTrack", R"({"timeScale": 0.25})", 0.2, 0.4));
    // The director must not run on the clock it slows down. On scaled time the four frames after
    // the clip takes hold would move the head by 0.1 s in all instead of 0.4 s.
    d.SetTimeUpdateMode(DirectorUpdateMode::UnscaledGameTime);
    d.Play();
    Frames(1);
    EXPECT_EQ(Time::TimeScale(), 1.0) << "before the clip";
    // The head goes from 0.1 to 0.3 s, past the clip's start at 0.2 s.
    Frames(2);
    EXPECT_EQ(Time::TimeScale(), 0.25);
    Frames(4);
    EXPECT_EQ(Time::TimeScale(), 1.0) << "past the clip";

    // Ending the playback inside the clip, by a stop or by destroying the director, restores it too.
    d.SetTime(0.3);
    // Play applies the clip under the head at once, so the scale is checked without stepping a
    // frame.
    d.Play();
    EXPECT_EQ(Time::TimeScale(), 0.25);
    d.Pause();
    EXPECT_EQ(Time::TimeScale(), 1.0);
    d.Play();
    // Applies the clip at the paused position straight after resuming, so the stop that follows
    // has a changed scale to restore.
    d.Evaluate();
    EXPECT_EQ(Time::TimeScale(), 0.25);
    d.Stop();
    EXPECT_EQ(Time::TimeScale(), 1.0);
    d.Play();
    DestroyImmediate(go);
    EXPECT_EQ(Time::TimeScale(), 1.0);
}

TEST_F(TracksTest, AnAnimationClipStartsItsStateOnceAndCanCrossFadeIntoIt)
{
    GameObject& go = GameObject::Create("Door");
    auto& anim = go.AddComponent<LegacyAnimation>();
    // Keeps the component from starting a clip of its own, so Idle runs because of the Play call
    // below and Open because of the track.
    anim.SetPlayAutomatically(false);
    anim.AddClip(AnimationClip(R"({"name": "Idle", "wrapMode": "Loop", "curves": [
        {"property": "localPosition.y", "keys": [[0, 0], [1, 1]]}]})"),
                 "Idle");
    // Open moves x and Idle moves y, so the position check on x further down depends on Open
    // alone. x goes from 0 to 8 in 2 s, which is 4 per second of state time.
    anim.AddClip(AnimationClip(R"({"name": "Open", "curves": [
        {"property": "localPosition.x", "keys": [[0, 0], [2, 8]]}]})"),
                 "Open");
    anim.Play("Idle");
    auto asset =
        OneClip("CustomAnimationTrack",
                R"({"animationName": "Open", "startTime": 1, "crossFade": true, "wrapMode": "ClampForever"})", 0.1, 2);
    PlayableDirector& d = Director(go, asset, &go);
    d.Play();
    Frames(1); // the play head enters the clip: Open starts at 1 s and fades in over 0.5 s
    LegacyAnimationState* open = anim.GetState("Open");
    EXPECT_TRUE(open->Enabled());
    EXPECT_TRUE(anim.IsPlaying("Idle")) << "still fading out";
    // The head goes from 0.1 to 0.7 s, 0.6 s after the clip began, so the fade of 0.5 s is over
    // and Idle has stopped.
    Frames(6);
    EXPECT_FALSE(anim.IsPlaying("Idle"));
    EXPECT_EQ(open->Weight(), 1.0f);
    double before = open->Time();
    // 1 s of start time plus 0.6 s played. Had the track started the state anew in each frame, the
    // time would have stayed near 1.
    EXPECT_NEAR(before, 1.6, 1e-6) << "started once, at its start time";
    Frames(2);
    EXPECT_NEAR(go.transform().LocalPosition().x, 4 * open->Time(), 1e-3);

    // A state stopped by someone else while the clip plays is started again from the clip's start time.
    anim.Stop("Open");
    Frames(1);
    EXPECT_TRUE(open->Enabled());
}

TEST_F(TracksTest, TheTimeMachineJumpsToMarkersAndItsPauseDoesNotStop)
{
    // Two markers share the label "Loop", at 0.5 and 1.0 s, so the jump from 2.0 s shows which of
    // them is taken. "Nowhere" has no marker in the track.
    auto asset = Timeline(R"({"duration": 3, "tracks": [{"type": "TimeMachineTrack", "name": "Machine", "clips": [
        {"start": 0.5, "duration": 0.1, "params": {"action": "Marker", "markerLabel": "Loop"}},
        {"start": 1.0, "duration": 0.1, "params": {"action": "Marker", "markerLabel": "Loop"}},
        {"start": 1.2, "duration": 0.1, "params": {"action": "Pause"}},
        {"start": 1.5, "duration": 0.1, "params": {"action": "JumpToMarker", "markerToJumpTo": "Nowhere"}},
        {"start": 2.0, "duration": 0.1, "params": {"action": "JumpToMarker", "markerToJumpTo": "Loop"}},
        {"start": 2.5, "duration": 0.1, "params": {"action": "JumpToTime", "timeToJumpTo": 0.25, "condition": "Never"}}
      ]}]})");
    GameObject& go = GameObject::Create("Show");
    PlayableDirector& d = Director(go, asset);
    int stops = 0;
    auto connection = d.Stopped().Subscribe([&](PlayableDirector&) { ++stops; });
    d.Play();
    std::vector<double> times;
    // Frames are 0.1 s long, so until the jump times[i] is (i + 1) * 0.1: index 11 is 1.2 s, where
    // the pause clip starts, and index 15 is 1.6 s, just past the start of the jump without a
    // target.
    for (int i = 0; i < 22; ++i) {
        Frames(1);
        times.push_back(d.GetTime());
    }
    EXPECT_NEAR(times[11], 1.2, 1e-9) << "the pause clip does not hold the director";
    EXPECT_NEAR(times[12], 1.3, 1e-9);
    EXPECT_NEAR(times[15], 1.6, 1e-9) << "a label without a marker does not jump";
    // By count this frame would be at 2.0 s. The jump takes effect within the frame that enters
    // its clip, so 0.5 is read already here and the next frame plays on from there.
    EXPECT_NEAR(times[19], 0.5, 1e-9) << "the jump goes to the first marker of the label";
    EXPECT_NEAR(times[20], 0.6, 1e-9);
    // Neither the pause clip nor the jump back may count as an end of the playback.
    EXPECT_EQ(stops, 0);
    EXPECT_TRUE(d.IsPlaying());

    std::vector<std::string> names;
    for (const TimelineClip* clip : asset->FindTrack("Machine")->GetClips()) {
        names.push_back(clip->DisplayName());
    }
    // Display names are made from the clip's action and its parameter. The two kinds of jump
    // differ: the one to a marker has a variation selector after its arrow and two spaces, the one
    // to a time has one space and the bare number.
    EXPECT_EQ(names, (std::vector<std::string>{"\u25CF Loop", "\u25CF Loop", "||", "\u21A9\uFE0E  Nowhere",
                                               "\u21A9\uFE0E  Loop", "\u21A9 0.25"}));
}

} // namespace
