// The director shortcuts: rewinding, range and time-scaled plays, marker jumps, bindings, muting,
// presets of the counter and slider tracks, and one-shot completion callbacks.
#include "TimelineTracksSupport.h"

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/timeline/AlphaTrack.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "framework/screenflow/timeline/MarkerTrack.h"
#include "framework/screenflow/timeline/SliderTrack.h"
#include "framework/screenflow/timeline/TimelineDirectorExtensions.h"
#include "framework/screenflow/timeline/TimelineDirectorHelper.h"

#include <gmock/gmock.h>

#include <map>
#include <string>
#include <vector>

namespace TimelineTests {

// An alpha the engine's AlphaTrack drives.
class Glow : public Engine::Component {
public:
    // AlphaTrack reaches these two accessors through the alpha registration in SetUp, while tests
    // read the public field directly.
    float Alpha() const { return alpha; }
    void SetAlpha(float value) { alpha = value; }
    // Starts at 1 while the Fade track gives 0 at time 0, so a 0 read in a test was written by an
    // evaluation and is not a leftover default.
    float alpha = 1;
};

} // namespace TimelineTests

using namespace Engine;
using namespace TimelineTests;
using Kelvane::CustomTimeline::MarkerTrack;
using Kelvane::CustomTimeline::SliderTrack;
using Kelvane::CustomTimeline::TimelineDirectorHelper;
using Ext = Kelvane::CustomTimeline::TimelineDirectorExtensions;
using ::testing::ElementsAre;

namespace {

// 3 s: a fade over the whole timeline, markers, a group of two fades, a UI counter and a slider.
constexpr const char* showTimeline = R"({"tracks": [
    {"type": "AlphaTrack", "name": "Fade", "clips": [{"start": 0, "duration": 3, "params": {"from": 0, "to": 1}}]},
    {"type": "MarkerTrack", "name": "Markers", "clips": [
        {"name": "Intro", "start": 0.5, "duration": 0.1}, {"name": "Loop", "start": 1.0, "duration": 0.1},
        {"name": "Loop", "start": 2.0, "duration": 0.1}]},
    {"type": "MarkerTrack", "name": "Extra", "clips": [{"name": "Intro", "start": 1.5, "duration": 0.1}]},
    {"type": "GroupTrack", "name": "Panel", "children": [
        {"type": "AlphaTrack", "name": "Left", "clips": [{"start": 0, "duration": 1, "params": {"from": 0, "to": 1}}]},
        {"type": "AlphaTrack", "name": "Right", "clips": [{"start": 0, "duration": 1, "params": {"from": 0, "to": 1}}]}]},
    {"type": "RichUITextCounterTrack", "name": "Score", "clips": [{"start": 0, "duration": 1,
        "params": {"startValue": 0, "endValue": 10}}]},
    {"type": "SliderTrack", "name": "Bar", "clips": [{"start": 0, "duration": 1, "params": {"startValue": 0, "endValue": 1}}]}
  ]})";

// Each test gets a new stage whose Glow is driven by the Fade track. That fade runs from 0 to 1
// over 3 s, so the expected alpha is simply time / 3, and tests read it to tell at which time the
// director was last evaluated.
class DirectorExtensionsTest : public TracksTest {
protected:
    void SetUp() override
    {
        // Must come first: it clears the scene, which would take a stage made earlier with it, and
        // registers the track types named in the JSON.
        TracksTest::SetUp();
        PropertyBindings::RegisterAlpha<Glow>();
        stage = &GameObject::Create("Stage");
        glow = &stage->AddComponent<Glow>();
        director = &Director(*stage, Timeline(showTimeline));
        // Only Fade is bound here. The support class's Director can bind just a track called
        // "Track", which this timeline lacks, so a test that needs another track's output binds
        // that track itself.
        Ext::Bind(*director, "Fade", stage);
    }
    // Borrowed pointers: the scene owns all three objects, and they dangle once the stage is
    // destroyed.
    GameObject* stage = nullptr;
    Glow* glow = nullptr;
    PlayableDirector* director = nullptr;
};

// The rewinds start from a playing director with a non-zero alpha, so each expected 0 needs an
// evaluation at time 0 and not just a changed clock.
TEST_F(DirectorExtensionsTest, ResetEndAndPlayFromATime)
{
    director->Play();
    Frames(5);
    Ext::Reset(*director);
    EXPECT_EQ(director->GetTime(), 0.0);
    EXPECT_EQ(director->State(), DirectorState::Stopped);
    EXPECT_EQ(glow->alpha, 0.0f);
    director->Play();
    Frames(3);
    Ext::Reset2(*director);
    EXPECT_EQ(director->GetTime(), 0.0);
    EXPECT_EQ(director->State(), DirectorState::Stopped);
    EXPECT_EQ(glow->alpha, 0.0f) << "evaluated after the stop";

    // Lands exactly on the 3 s duration, giving alpha 3 / 3 = 1, and leaves the director not
    // playing.
    Ext::End(*director);
    EXPECT_EQ(director->GetTime(), 3.0);
    EXPECT_EQ(glow->alpha, 1.0f);
    EXPECT_FALSE(director->IsPlaying());

    // No frame runs between this call and the checks, so the play itself must evaluate at the
    // start time: 1.5 / 3 = 0.5.
    Ext::Play(*director, 1.5);
    EXPECT_TRUE(director->IsPlaying());
    EXPECT_NEAR(glow->alpha, 0.5f, 1e-5);
}

// A range play works through a watcher registered on the helper component next to the director.
// The tests follow that watcher's life: it is registered alone, pauses or stops the director at
// the end of the range, and then takes itself off.
TEST_F(DirectorExtensionsTest, ARangePlayPausesAtItsEndAndASecondOneReplacesTheFirst)
{
    TimelineDirectorHelper& helper = stage->AddComponent<TimelineDirectorHelper>();
    std::vector<double> seen;
    // Registered before the range play to show that the play clears the helper's list. It gets no
    // update at all, which is why the list of seen times stays empty.
    helper.AddOnUpdate([&](double t) { seen.push_back(t); });
    Ext::Play(*director, 1.0, 2.0);
    EXPECT_TRUE(director->IsPlaying());
    EXPECT_EQ(helper.RegisteredActions().size(), 1u) << "the earlier listener is dropped too";
    // Ten frames of 0.1 s lead from 1.0 to 2.0, and four more are run to show that the pause
    // holds. The end is only noticed on a frame, so the time may overshoot by one step, up to 2.1;
    // the 1e-9 absorbs rounding in the summed steps.
    Frames(14);
    EXPECT_EQ(director->State(), DirectorState::Paused);
    EXPECT_GE(director->GetTime(), 2.0 - 1e-9);
    EXPECT_LE(director->GetTime(), 2.1 + 1e-9);
    EXPECT_TRUE(helper.RegisteredActions().empty()) << "the watcher removes itself";
    EXPECT_TRUE(seen.empty());

    // A second range replaces the first: this one stops at 0.5 instead of pausing at 2.5.
    Ext::Play(*director, 0.0, 2.5);
    // With these last two arguments the range ends in Stopped, where the default form above ended
    // in Paused. Going from 0.2 to 0.5 takes three of the six frames run below.
    Ext::Play(*director, 0.2, 0.5, true, false);
    EXPECT_EQ(helper.RegisteredActions().size(), 1u);
    Frames(6);
    EXPECT_EQ(director->State(), DirectorState::Stopped);
    // The bound is loose on purpose of the check: it rules out a run on towards 2.5 without fixing
    // where a stop leaves the clock.
    EXPECT_LT(director->GetTime(), 1.0);
    EXPECT_EQ(stage->GetComponents<TimelineDirectorHelper>().size(), 1u) << "the helper is reused";

    // A director on an inactive object is warned about and played all the same.
    LogCapture log;
    stage->SetActive(false);
    // The warning is counted by a capture made just before, so lines from the earlier plays don't
    // matter.
    Ext::Play(*director, 0.0, 1.0);
    EXPECT_EQ(log.Count("is not active in the scene"), 1u);
}

// The scaled play switches the director to manual updates, so its own clock no longer moves it and
// each frame adds frame time × scale instead.
TEST_F(DirectorExtensionsTest, ATimeScaledPlayMovesTheDirectorAtThatRateOfGameTime)
{
    director->Play();
    Frames(4);
    Ext::PlayTimeScale(*director, 0.5f);
    EXPECT_EQ(director->TimeUpdateMode(), DirectorUpdateMode::Manual);
    // Read after the call, so the difference covers just the four scaled frames: 4 × 0.1 × 0.5 =
    // 0.2.
    double from = director->GetTime();
    Frames(4);
    EXPECT_NEAR(director->GetTime() - from, 0.2, 1e-9) << "from its current time, at half speed";

    // This form also takes a start and an end. It evaluates at once, hence 1.0 / 3 before any
    // frame has run.
    Ext::PlayTimeScale(*director, 2.0f, 1.0, 2.5);
    EXPECT_NEAR(glow->alpha, 1.0f / 3, 1e-5) << "evaluated at the start time";
    TimelineDirectorHelper* helper = stage->GetComponent<TimelineDirectorHelper>();
    EXPECT_EQ(helper->startTime, 1.0);
    EXPECT_EQ(helper->endTime, 2.5);
    // 1.0 + 8 × 0.1 × 2 = 2.6, which is already past the stored end of 2.5 while the director
    // still plays.
    Frames(8);
    EXPECT_NEAR(director->GetTime(), 2.6, 1e-9);
    EXPECT_TRUE(director->IsPlaying()) << "the stored end time stops nothing";
    // Three more frames would lead to 2.6 + 0.6 = 3.2, past the 3 s duration, so the director
    // stops.
    Frames(3);
    EXPECT_EQ(director->State(), DirectorState::Stopped) << "the timeline's own end does";
}

// A jump moves the time and evaluates but doesn't start playback; the Play forms look up the
// marker in the same way and then play. Several matches are logged with their number and the last
// one is taken.
TEST_F(DirectorExtensionsTest, MarkerJumpsLandOnTheLastMatchingClip)
{
    LogCapture log;
    // Markers has Loop at 1.0 and at 2.0, so the jump goes to 2.0 and the log speaks of 2 matches.
    Ext::JumpTo(*director, "Markers", "Loop");
    EXPECT_DOUBLE_EQ(director->GetTime(), 2.0);
    EXPECT_EQ(log.Count("There are multiple 2 tracks & clips to jump to ??"), 1u);
    EXPECT_NEAR(glow->alpha, 2.0f / 3, 1e-5) << "evaluated there";
    EXPECT_FALSE(director->IsPlaying());

    // Without a track name the search spans the tracks: Intro is at 0.5 in Markers and at 1.5 in
    // the later Extra.
    Ext::JumpTo(*director, "Intro");
    EXPECT_DOUBLE_EQ(director->GetTime(), 1.5) << "across every track: the later track wins";
    EXPECT_EQ(log.Count("There are multiple 2 tracks & clips Intro to jump to ???"), 1u);

    // A known track without the clip sends the time back to 0, from 1.5 here. An unknown track,
    // tested further down, leaves the time where it was.
    Ext::JumpTo(*director, "Markers", "Outro");
    EXPECT_EQ(director->GetTime(), 0.0);
    EXPECT_EQ(log.Count("Clip Outro of track Markers not found ???"), 1u);
    Ext::JumpTo(*director, "Outro");
    EXPECT_EQ(log.Count("Clip Outro not found ???"), 1u);

    Ext::MuteTrack(*director, "Extra", true);
    Ext::Play(*director, "Markers", "Intro");
    EXPECT_DOUBLE_EQ(director->GetTime(), 0.5);
    EXPECT_TRUE(director->IsPlaying());
    // Muting makes the lookup by name act as if the track didn't exist. The time keeps the 0.5 of
    // the play above, as no frame has run since.
    Ext::JumpTo(*director, "Extra", "Intro");
    EXPECT_EQ(log.Count("No track name Extra found !"), 1u) << "a muted track is no candidate";
    EXPECT_DOUBLE_EQ(director->GetTime(), 0.5);
    // The failed play doesn't stop the playback already under way.
    Ext::Play(*director, "Nowhere", "Intro");
    EXPECT_EQ(log.Count("No track name Nowhere found !"), 1u);
    EXPECT_TRUE(director->IsPlaying());
}

// Indexes count the output tracks in order, with a group's children in its place and the group
// itself left out: Fade 0, Markers 1, Extra 2, Left 3, Right 4, Score 5, Bar 6. That makes the 7
// tracks the messages speak of.
TEST_F(DirectorExtensionsTest, TracksAreFoundBoundAndMutedByNameOrIndex)
{
    EXPECT_EQ(Ext::GetOutputTrack(*director, "Bar")->TypeName(), "SliderTrack");
    EXPECT_NE(Ext::GetOutputTrack<SliderTrack>(*director, "Bar"), nullptr);
    EXPECT_EQ(Ext::GetOutputTrack<SliderTrack>(*director, "Nope"), nullptr);
    // A typed lookup tells two failures apart: an unknown name gives null, but a track of another
    // type throws.
    EXPECT_THROW(Ext::GetOutputTrack<SliderTrack>(*director, "Fade"), InvalidCastException);
    EXPECT_NE(Ext::GetOutputTrack<MarkerTrack>(*director, 1), nullptr);
    EXPECT_EQ(Ext::GetOutputTrack<MarkerTrack>(*director, 9), nullptr);
    ASSERT_NE(Ext::GetGroupTrack(*director, "Panel"), nullptr);
    EXPECT_EQ(Ext::GetGroupTrack(*director, "Fade"), nullptr) << "not a group";

    GameObject& left = GameObject::Create("Left");
    Glow& leftGlow = left.AddComponent<Glow>();
    GameObject& right = GameObject::Create("Right");
    Glow& rightGlow = right.AddComponent<Glow>();
    LogCapture log;
    Ext::Bind(*director, 3, &left);
    // The map is walked in key order, so Missing comes before Right. Right is bound all the same,
    // as its alpha shows below: one unknown name doesn't end the batch.
    Ext::Bind(*director, std::map<std::string, Object*, std::less<>>{{"Right", &right}, {"Missing", &right}});
    Ext::Bind(*director, 42, &left);
    Ext::Bind(*director, "Missing", &left);
    // Indexes and objects are paired by position, so two indexes with one object are refused.
    Ext::Bind(*director, std::vector<int>{3, 4}, std::vector<Object*>{&left});
    // Equal lengths pass. Index 9 is logged as out of range, and 0 is Fade, paired with the stage.
    Ext::Bind(*director, std::vector<int>{9, 0}, std::vector<Object*>{&left, stage});
    EXPECT_EQ(log.Count("Can't get output track at 42 since there are only 7 tracks"), 1u);
    EXPECT_EQ(log.Count("Track Missing not found.."), 1u);
    EXPECT_EQ(log.Count("Input data error, can't bind.."), 1u);
    EXPECT_EQ(log.Count("Can't get output track at 9 since there are only 7 tracks"), 1u);
    EXPECT_EQ(log.Lines(LogType::Message).size(), 2u) << "a track index past the end is only a message";
    // The panel's fades last 1 s, so time 0.5 gives 0.5 on both, where the 3 s Fade would give
    // about 0.17.
    director->SetTime(0.5);
    director->Evaluate();
    EXPECT_NEAR(leftGlow.alpha, 0.5f, 1e-5);
    EXPECT_NEAR(rightGlow.alpha, 0.5f, 1e-5);

    // Muting a group mutes its tracks; unmuting brings them back.
    Ext::MuteGroup(*director, "Panel", true);
    EXPECT_TRUE(director->PlayableAsset()->FindTrack("Left")->IsMuted());
    // A muted track writes nothing, so the Glow keeps the 0.5 of the evaluation before instead of
    // going to 0.9 or back to its default.
    director->SetTime(0.9);
    director->Evaluate();
    EXPECT_NEAR(leftGlow.alpha, 0.5f, 1e-5);
    Ext::MuteGroup(*director, "Panel", false);
    // Index 4 is Right. The director still stands at 0.9, so the next evaluation moves only Left
    // of the two.
    Ext::MuteTrack(*director, 4, true);
    director->Evaluate();
    EXPECT_NEAR(leftGlow.alpha, 0.9f, 1e-5);
    EXPECT_NEAR(rightGlow.alpha, 0.5f, 1e-5) << "muted by its index";
    // 7 is the first index past the end. Unknown tracks and groups are logged and nothing is
    // thrown.
    Ext::MuteTrack(*director, 7, true);
    Ext::MuteTrack(*director, "Nope", true);
    Ext::MuteGroup(*director, "Nope", true);
    EXPECT_EQ(log.Count("Can't get track index 7"), 1u);
    EXPECT_EQ(log.Count("Can't find track Nope"), 1u);
    EXPECT_EQ(log.Count("Can't find group track Nope"), 1u);

    // Without a timeline.
    PlayableDirector& empty = GameObject::Create("Empty").AddComponent<PlayableDirector>();
    EXPECT_EQ(Ext::GetOutputTrack(empty, "Fade"), nullptr);
    EXPECT_EQ(log.Count("has no timeline asset"), 1u);
    Ext::Bind(empty, 0, &left);
    EXPECT_EQ(log.Count("Can't load timeline Empty"), 1u);
}

// The clips' own values would give 5 and 0.5 at their middle, so the results below can only come
// from the presets.
TEST_F(DirectorExtensionsTest, CounterAndSliderPresetsReachTheNextPlayback)
{
    GameObject& label = GameObject::Create("Label");
    Text& text = label.AddComponent<Text>();
    GameObject& bar = GameObject::Create("Bar");
    Slider& slider = bar.AddComponent<Slider>();
    // Makes room for the preset range of 40 to 60.
    slider.SetMaxValue(100);
    Ext::Bind(*director, "Score", &label);
    Ext::Bind(*director, "Bar", &bar);
    Ext::SetRichUITextCounter(*director, "Score", 100, 200, "+{0}");
    Ext::SetSlider(*director, "Bar", 40, 60);
    // Halfway through both 1 s clips: 100 + 0.5 × 100 = 150, put into the format as "+150", and 40
    // + 0.5 × 20 = 50.
    director->SetTime(0.5);
    director->Evaluate();
    EXPECT_EQ(text.GetText(), "+150");
    EXPECT_NEAR(slider.Value(), 50, 1e-4);

    LogCapture log;
    // A track of the wrong type is logged like a missing one here, whereas the typed
    // GetOutputTrack throws.
    Ext::SetRichUITextCounter(*director, "Bar", 0, 1);
    Ext::SetSlider(*director, "Nope", 0, 1);
    EXPECT_EQ(log.Count("Can not get output track Bar"), 1u) << "a slider is not a counter";
    EXPECT_EQ(log.Count("Can not get output track Nope"), 1u);
}

// Listeners run on any stop, whether the timeline reaches its end or Stop is called, and are
// dropped once they have run.
TEST_F(DirectorExtensionsTest, OnceListenersRunAtTheNextStopInOrder)
{
    std::vector<std::string> ran;
    Ext::AddOnceCompleteListener(*director, [&] { ran.push_back("first"); });
    Ext::AddOnceCompleteListener(*director, [&] {
        ran.push_back("second");
        // Added while the listeners are running, so it must wait for the next stop; otherwise
        // "next time" would already show in the first check.
        Ext::AddOnceCompleteListener(*director, [&] { ran.push_back("next time"); });
    });
    // An empty callback is accepted and adds nothing to the order.
    Ext::AddOnceCompleteListener(*director, nullptr);
    director->Play();
    // 31 frames make 3.1 s, one step past the 3 s duration, so the director stops by itself.
    Frames(31);
    EXPECT_EQ(director->State(), DirectorState::Stopped);
    EXPECT_THAT(ran, ElementsAre("first", "second"));
    director->Play();
    director->Stop();
    EXPECT_THAT(ran, ElementsAre("first", "second", "next time"));
    director->Play();
    director->Stop();
    EXPECT_EQ(ran.size(), 3u) << "each runs once";

    // A director made where a destroyed one was does not inherit its listeners.
    Ext::AddOnceCompleteListener(*director, [&] { ran.push_back("stale"); });
    // From here on stage, glow and director point to destroyed objects, so the rest uses only the
    // new director. The final list also shows that destruction didn't run the stale listener.
    DestroyImmediate(*stage);
    GameObject& again = GameObject::Create("Again");
    PlayableDirector& fresh = Director(again, Timeline(showTimeline));
    Ext::AddOnceCompleteListener(fresh, [&] { ran.push_back("fresh"); });
    fresh.Play();
    fresh.Stop();
    EXPECT_THAT(ran, ElementsAre("first", "second", "next time", "fresh"));
}

} // namespace
