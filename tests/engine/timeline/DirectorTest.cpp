/*
 * Runs PlayableDirector over small JSON timelines and checks what playback leaves in the bound
 * components, in the director's state and clock, and in the log. Tests build their objects in code
 * or from a template, give the director an asset and bindings, then move time either with Frames,
 * which adds 0.1 s per frame, or with SetTime followed by Evaluate. Two track types defined here
 * supply behaviours that report to a shared journal; Take empties it, so an expectation covers
 * what happened since the previous Take. The fixture has to register both types before a timeline
 * that names them is parsed.
 */
#include "TimelineTestSupport.h"

#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/timeline/ClipAsset.h"
#include "engine/timeline/Playable.h"
#include "engine/timeline/PlayableGraph.h"
#include "engine/timeline/PositionTrack.h"
#include "engine/timeline/TimelineParams.h"
#include "engine/timeline/TrackTypes.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"

#include <cmath>
#include <string>
#include <vector>

using namespace Engine;
using namespace TimelineTests;

namespace {

using Lines = std::vector<std::string>;

// One list for the whole process, because the graph creates the behaviours that write to it and
// the tests hold no pointer to them. It outlives a single test, which is why SetUp clears it.
Lines& Journal()
{
    static Lines lines;
    return lines;
}

// Returns the journal and empties it. The copy has to come before the clear, as Journal hands out
// a reference to the list itself. Leaving out a Take makes the next expectation see the earlier
// events as well.
Lines Take()
{
    Lines lines = Journal();
    Journal().clear();
    return lines;
}

// Stands in for a text component. The Count track is bound to this component and not to its
// GameObject, because CounterBehaviour casts the object it is handed straight to this type.
class FakeText : public Component {
public:
    std::string text;
};

// A counting text, as a framework track would write one: the clip's behaviour writes a number
// between its start and end value into the bound text; the mixer records what it was given.
class CounterBehaviour : public PlayableBehaviour {
public:
    float startValue = 0;
    float endValue = 0;
    std::string format = "{0}";
    // Set by a test on the clip's template to make ProcessFrame fail; timelines that leave the key
    // out keep false.
    bool throwOnProcess = false;

    // The two end values are required. The other settings are optional, so a key missing from
    // "params" leaves the initial value above in place.
    void Read(TimelineParams& params)
    {
        params.Require("startValue", startValue);
        params.Require("endValue", endValue);
        params.Read("format", format);
        params.Read("throwOnProcess", throwOnProcess);
    }
    void OnGraphStart(Playable&) override { Journal().push_back("graphStart"); }
    void OnGraphStop(Playable&) override { Journal().push_back("graphStop"); }
    // The frame number goes into the journal so that a test can tell on which frame the clip was
    // entered, not merely that it was.
    void OnBehaviourPlay(Playable&, const FrameData& info) override
    {
        Journal().push_back("play frame " + std::to_string(info.frameId));
    }
    void OnBehaviourPause(Playable&, const FrameData&) override { Journal().push_back("pause"); }
    // Writes the number for the current moment into the bound text. The throw comes before the
    // cast and the write, so a failing frame leaves the text as it was.
    void ProcessFrame(Playable& playable, const FrameData& info, Object* playerData) override
    {
        if (throwOnProcess) {
            throw InvalidOperationException("counter broke");
        }
        // Gives null both when nothing is bound and when the bound object is of another type;
        // either way the frame passes without output.
        auto* text = dynamic_cast<FakeText*>(playerData);
        if (text == nullptr) {
            return;
        }
        // Looks half a frame ahead. With a clip time of 0.5, a frame of 0.1 and a duration of 1,
        // progress is 0.55, and 0 to 100 gives 55. When the frame's delta is 0, the result is the
        // plain 0.5.
        double progress = (playable.GetTime() + info.deltaTime * 0.5) / playable.GetDuration();
        long value = std::lround(startValue + (endValue - startValue) * progress);
        std::string out = format;
        // The format must contain {0}; its first occurrence gives way to the number and the rest
        // stays, so "{0} coins" becomes "55 coins".
        out.replace(out.find("{0}"), 3, std::to_string(value));
        text->text = out;
    }
};

// Blends nothing itself: the clip's behaviour has the text to itself, and the mixer merely exposes
// the input weights that the track's easing produced.
class CounterMixer : public PlayableBehaviour {
public:
    void ProcessFrame(Playable& playable, const FrameData&, Object*) override
    {
        std::string weights;
        for (int i = 0; i < playable.InputCount(); ++i) {
            char buffer[16];
            // Weights are rounded to two decimals and joined with spaces, without a leading one,
            // so a single input reads "0.20" and two would read "0.20 1.00". The buffer holds a
            // separator and a weight from 0 to 1 with room to spare.
            std::snprintf(buffer, sizeof buffer, "%s%.2f", i ? " " : "", playable.GetInputWeight(i));
            weights += buffer;
        }
        lastWeights() = weights;
    }
    // Static so that a test can read the weights without reaching the mixer inside the graph. It
    // holds the result of the latest ProcessFrame of this class, whichever director ran it.
    static std::string& lastWeights()
    {
        static std::string w;
        return w;
    }
};

// Joins the two behaviours above into a track: CounterBehaviour runs for the clips and
// CounterMixer for the track. The clip asset carries a template behaviour, which
// ACustomTrackTypePlaysInTheSameDirector edits to change later playbacks.
class CounterTrack : public TrackAsset {
public:
    std::unique_ptr<ClipAsset> CreateClipAsset() override
    {
        return std::make_unique<BehaviourClip<CounterBehaviour>>();
    }
    std::unique_ptr<PlayableBehaviour> CreateTrackMixer(PlayableGraph&, GameObject&, int) override
    {
        return std::make_unique<CounterMixer>();
    }
};

// Jumps the director that plays it back to a time while one of its clips is under the play head.
class JumpBehaviour : public PlayableBehaviour {
public:
    double to = 0;
    void Read(TimelineParams& params) { params.Require("to", to); }
    void ProcessFrame(Playable& playable, const FrameData&, Object*) override
    {
        // Moves the clock from inside the evaluation that the same director is running, so the
        // director must keep this time and not overwrite it with the one it was evaluating.
        playable.GetGraph().GetDirector().SetTime(to);
        Journal().push_back("jump");
    }
};

class JumpTrack : public TrackAsset {
public:
    std::unique_ptr<ClipAsset> CreateClipAsset() override { return std::make_unique<BehaviourClip<JumpBehaviour>>(); }
};

// Sets up the shared state the tests rely on: an empty journal, and the two track names made known
// to the timeline parser.
class DirectorTest : public TimelineTest {
protected:
    void SetUp() override
    {
        TimelineTest::SetUp();
        Journal().clear();
        TrackTypes::Register<CounterTrack>("CounterTrack");
        TrackTypes::Register<JumpTrack>("JumpTrack");
    }
};

// A cross-fade of two alpha clips, a scale with an ease and a position with a gap before and after.
constexpr const char* mixedTimeline = R"({
  "tracks": [
    { "type": "AlphaTrack", "name": "Fade", "clips": [
        { "start": 0, "duration": 1, "easeOut": 0.2, "params": { "from": 0, "to": 1 } },
        { "start": 0.8, "duration": 1, "easeIn": 0.2, "params": { "from": 1, "to": 0.2 } } ] },
    { "type": "ScaleTrack", "name": "Grow", "clips": [
        { "start": 0, "duration": 1, "params": { "from": 1, "to": 2, "ease": "OutQuad" } } ] },
    { "type": "PositionTrack", "name": "Slide", "clips": [
        { "start": 0.2, "duration": 0.4, "params": { "from": [0, 0, 0], "to": [1, 2, 0] } } ] }
  ] })";

// Samples one timeline at chosen times without playing it. The expected numbers cover a clip's
// inside, an overlap, the gaps around a clip and a time beyond the end.
TEST_F(DirectorTest, EvaluatingAtATimeGivesTheMixedPropertyValues)
{
    GameObject& panel = GameObject::Create("Panel");
    FakeGroup& group = panel.AddComponent<FakeGroup>();
    PlayableDirector& director = GameObject::Create("Director").AddComponent<PlayableDirector>();
    // Without this the director would start by itself during the Frames call at the end, and the
    // check that a stopped director stays put would fail.
    director.SetPlayOnAwake(false);
    director.SetPlayableAsset(Timeline(mixedTimeline));
    // Fade is bound to the component itself here, while the test below binds the GameObject that
    // owns it; AlphaTrack finds the group either way.
    director.SetGenericBinding("Fade", &group);
    director.SetGenericBinding("Grow", &panel);
    director.SetGenericBinding("Slide", &panel);
    // The end of the last clip: the second fade starts at 0.8 and lasts 1.
    EXPECT_DOUBLE_EQ(director.Duration(), 1.8);

    struct Sample {
        double time;
        float alpha;
        float scale;
        Vector3 position;
    };
    // At 0.5 the slide is (0.5 - 0.2) / 0.4 = 0.75 of its way, and OutQuad gives 1 - 0.5 * 0.5 =
    // 0.75. At 0.9 the fades have reached 0.9 and 1 - 0.8 * 0.1 = 0.92, each with weight 0.5 in
    // the overlap from 0.8 to 1, while the scale's ease is 1 - 0.1 * 0.1 = 0.99.
    const Sample samples[] = {
        {0.0, 0.0f, 1.0f, {0, 0, 0}},         // before the slide: its first clip's start value
        {0.5, 0.5f, 1.75f, {0.75f, 1.5f, 0}}, // OutQuad at half way
        {0.9, 0.91f, 1.99f, {1, 2, 0}},       // 0.5 * 0.9 + 0.5 * 0.92; the slide holds its end
        {1.3, 0.6f, 2.0f, {1, 2, 0}},         // the second fade alone, the scale held at its end
        {5.0, 0.2f, 2.0f, {1, 2, 0}},         // past the end: the last frame
    };
    for (const Sample& s : samples) {
        SCOPED_TRACE(s.time);
        director.SetTime(s.time);
        director.Evaluate();
        EXPECT_NEAR(group.alpha, s.alpha, 1e-4);
        EXPECT_NEAR(panel.transform().LocalScale().x, s.scale, 1e-4);
        EXPECT_NEAR(panel.transform().LocalPosition().x, s.position.x, 1e-4);
        EXPECT_NEAR(panel.transform().LocalPosition().y, s.position.y, 1e-4);
    }
    EXPECT_EQ(director.State(), DirectorState::Stopped) << "evaluating does not play";
    Frames(3);
    EXPECT_NEAR(group.alpha, 0.2f, 1e-4) << "a stopped director does not move";
}

// Follows one director through its life and counts Stopped: once at the natural end, once for an
// explicit stop, once for being disabled, and not at all when nothing is playing.
TEST_F(DirectorTest, PlayingToTheEndStopsOnceAndPlaysAgainFromTheStart)
{
    GameObject& panel = GameObject::Create("Panel");
    FakeGroup& group = panel.AddComponent<FakeGroup>();
    PlayableDirector& director = GameObject::Create("Director").AddComponent<PlayableDirector>();
    // 0.35 is deliberately no multiple of the 0.1 s frame: the fourth frame would reach 0.4, so
    // the end checks show that the time is cut back to the duration.
    director.SetPlayableAsset(Timeline(R"({"tracks": [{"type": "AlphaTrack", "name": "Fade",
        "clips": [{"start": 0, "duration": 0.35, "params": {"from": 0, "to": 1, "ease": "OutCubic"}}]}]})"));
    director.SetGenericBinding("Fade", &panel);
    int stops = 0;
    auto connection = director.Stopped().Subscribe([&](PlayableDirector& d) {
        ++stops;
        EXPECT_EQ(d.State(), DirectorState::Stopped);
    });

    // A value the clip does not start with, so the 0 expected after Play can come only from Play's
    // own evaluation and not from the component's initial state.
    group.alpha = 0.7f;
    director.Play();
    EXPECT_EQ(group.alpha, 0.0f) << "Play shows the first frame at once";
    Frames(3);
    EXPECT_TRUE(director.IsPlaying());
    Frames(1);
    EXPECT_EQ(group.alpha, 1.0f) << "the last frame is evaluated exactly at the end";
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(director.State(), DirectorState::Stopped);
    EXPECT_DOUBLE_EQ(director.GetTime(), 0.35);
    Frames(5);
    director.Stop();
    EXPECT_EQ(stops, 1) << "a stop without a playback fires nothing";

    // The clock still stands at 0.35, the end, after the first playback; Play from there goes back
    // to 0.
    director.Play(); // from the start again
    EXPECT_EQ(group.alpha, 0.0f);
    Frames(1);
    director.Pause();
    double pausedAt = director.GetTime();
    Frames(5);
    EXPECT_DOUBLE_EQ(director.GetTime(), pausedAt);
    EXPECT_EQ(director.State(), DirectorState::Paused);
    director.Resume();
    Frames(1);
    EXPECT_NEAR(director.GetTime(), pausedAt + 0.1, 1e-9);
    director.Stop();
    // The first Stop ends the resumed playback and raises the count to 2; the second finds nothing
    // to end.
    director.Stop();
    EXPECT_EQ(stops, 2);

    // Disabling a playing director ends its playback too.
    director.Play();
    director.SetEnabled(false);
    EXPECT_EQ(stops, 3);
    Frames(2);
    EXPECT_EQ(stops, 3);
}

// Puts four directors on one shared asset of 1 s, which shows that time and state belong to the
// director and not to the asset.
TEST_F(DirectorTest, WrapAndUpdateModes)
{
    auto asset = Timeline(R"({"duration": 1, "tracks": []})");
    // Play is called last, after the wrap and update modes are set, so the playback begins with
    // them in force.
    auto make = [&](DirectorWrapMode wrap, DirectorUpdateMode update) -> PlayableDirector& {
        auto& d = GameObject::Create("D").AddComponent<PlayableDirector>();
        d.SetPlayableAsset(asset);
        d.SetWrapMode(wrap);
        d.SetTimeUpdateMode(update);
        d.Play();
        return d;
    };
    PlayableDirector& loop = make(DirectorWrapMode::Loop, DirectorUpdateMode::GameTime);
    PlayableDirector& hold = make(DirectorWrapMode::Hold, DirectorUpdateMode::GameTime);
    PlayableDirector& unscaled = make(DirectorWrapMode::Hold, DirectorUpdateMode::UnscaledGameTime);
    PlayableDirector& manual = make(DirectorWrapMode::None, DirectorUpdateMode::Manual);
    int manualStops = 0;
    auto c = manual.Stopped().Subscribe([&](PlayableDirector&) { ++manualStops; });

    // 25 frames are 2.5 s: the looping director has wrapped twice and stands at 0.5, while the
    // holding one is kept at 1.
    Frames(25);
    EXPECT_NEAR(loop.GetTime(), 0.5, 1e-9);
    EXPECT_TRUE(loop.IsPlaying());
    EXPECT_DOUBLE_EQ(hold.GetTime(), 1.0);
    EXPECT_TRUE(hold.IsPlaying()) << "a holding timeline never stops by itself";
    EXPECT_DOUBLE_EQ(manual.GetTime(), 0.0) << "frames do not move a manual director";

    // With a scale of 0, frames add nothing to game time but still 0.1 s to unscaled time. Both
    // clocks are put back to 0 first, so the expected values are simply what three frames add. The
    // unscaled director can still move because Hold left it playing at its end.
    Time::SetTimeScale(0);
    unscaled.SetTime(0);
    loop.SetTime(0);
    Frames(3);
    EXPECT_NEAR(unscaled.GetTime(), 0.3, 1e-9);
    EXPECT_DOUBLE_EQ(loop.GetTime(), 0.0);

    manual.SetTime(0.6);
    manual.Evaluate();
    EXPECT_TRUE(manual.IsPlaying());
    // A time beyond the duration of 1. The end is noticed in Evaluate, as no frame moves this
    // director, and its wrap mode None turns it into a stop.
    manual.SetTime(1.2);
    manual.Evaluate();
    EXPECT_EQ(manualStops, 1) << "a manual director reaching the end stops like any other";
    EXPECT_FALSE(manual.IsPlaying());
}

constexpr const char* counterTimeline = R"({
  "tracks": [
    { "type": "GroupTrack", "name": "Texts", "children": [
      { "type": "CounterTrack", "name": "Count", "clips": [
          { "name": "Up", "start": 0.2, "duration": 1, "easeIn": 0.5,
            "params": { "startValue": 0, "endValue": 100, "format": "{0} coins" } } ] } ] },
    { "type": "AlphaTrack", "name": "Fade", "clips": [
        { "start": 0, "duration": 1.5, "params": { "from": 0, "to": 1 } } ] }
  ] })";

// Takes a track type the engine does not know through a whole playback, then edits, breaks and
// mutes it. The steps build on each other: the journal, the clip's template and the director's
// graph carry over from one to the next.
TEST_F(DirectorTest, ACustomTrackTypePlaysInTheSameDirector)
{
    GameObject& view = GameObject::Create("View");
    FakeText& text = view.AddComponent<FakeText>();
    FakeGroup& group = view.AddComponent<FakeGroup>();
    PlayableDirector& director = view.AddComponent<PlayableDirector>();
    auto asset = Timeline(counterTimeline);
    director.SetPlayableAsset(asset);
    // Count sits inside the Texts group, yet it is bound by its own name; the group is not part of
    // the binding.
    director.SetGenericBinding("Count", &text);
    director.SetGenericBinding("Fade", &view);

    director.Play();
    EXPECT_EQ(Take(), (Lines{"graphStart"}));
    Frames(1); // 0.1: before the clip
    EXPECT_EQ(CounterMixer::lastWeights(), "0.00");
    Frames(2); // 0.2: the clip starts; 0.3: inside, easing in
    // Three frames have passed, but the journal names frame 2, the one that reached the clip's
    // start at 0.2. The weight checked next belongs to 0.3: 0.1 s into an ease-in of 0.5 s gives
    // 0.20.
    EXPECT_EQ(Take(), (Lines{"play frame 2"}));
    EXPECT_EQ(CounterMixer::lastWeights(), "0.20");
    // Progress is 0.5 + 0.05, hence 55, and the 0.5 s ease-in has just run out, hence the full
    // weight.
    Frames(4); // 0.7: 0.5 s into the clip, half a frame ahead
    EXPECT_EQ(text.text, "55 coins");
    EXPECT_EQ(CounterMixer::lastWeights(), "1.00");
    EXPECT_NEAR(group.alpha, 0.7f / 1.5f, 1e-4) << "the engine's own track plays beside it";
    Frames(6); // 1.3: past the clip
    EXPECT_EQ(Take(), (Lines{"pause"}));
    director.Stop();
    EXPECT_EQ(Take(), (Lines{"graphStop"}));

    // The clip asset's template reaches playbacks built after the change.
    auto* clip = asset->FindTrack("Count")->GetClip(0).AssetAs<BehaviourClip<CounterBehaviour>>();
    ASSERT_NE(clip, nullptr);
    clip->templateBehaviour.endValue = 10;
    director.SetTime(0.7);
    // Stop ended the earlier graph, so this evaluation works with one built from the edited
    // template. No time passes in it, so there is no half frame of lead: 10 * 0.5 gives 5, where a
    // 0.1 s frame would give 5.5.
    director.Evaluate();
    EXPECT_EQ(text.text, "5 coins");

    // A failing behaviour is logged; the other tracks are still evaluated.
    LogCapture log;
    clip->templateBehaviour.throwOnProcess = true;
    // The evaluation above has already built a graph from the template as it was then; without a
    // rebuild the changed flag would not reach the running behaviour.
    director.RebuildGraph();
    director.SetTime(1.0);
    director.Evaluate();
    EXPECT_EQ(log.Count("counter broke"), 1u);
    EXPECT_NEAR(group.alpha, 1.0f / 1.5f, 1e-4);

    // Muting the group silences its tracks.
    asset->GetRootTracks()[0]->SetMuted(true);
    clip->templateBehaviour.throwOnProcess = false;
    text.text.clear();
    director.SetTime(0.7);
    director.Evaluate();
    EXPECT_TRUE(text.text.empty());
}

TEST_F(DirectorTest, ABehaviourMayMoveTheTimeOfTheDirectorPlayingIt)
{
    PlayableDirector& director = GameObject::Create("Director").AddComponent<PlayableDirector>();
    director.SetPlayableAsset(Timeline(R"({"tracks": [{"type": "JumpTrack",
        "clips": [{"start": 0.5, "duration": 0.2, "params": {"to": 0.1}}]}]})"));
    int stops = 0;
    auto c = director.Stopped().Subscribe([&](PlayableDirector&) { ++stops; });
    director.Play();
    Frames(5); // reaches 0.5, jumps back to 0.1
    EXPECT_EQ(Take(), (Lines{"jump"}));
    EXPECT_DOUBLE_EQ(director.GetTime(), 0.1);
    // Four frames lead from 0.1 back to 0.5, where the second jump happens.
    Frames(4);
    EXPECT_EQ(Take(), (Lines{"jump"}));
    // Another ten rounds of four frames; a jump lost in any of them would let the clock run on to
    // 0.7 and raise Stopped.
    Frames(40);
    EXPECT_EQ(stops, 0) << "a timeline that keeps jumping back never ends";
    EXPECT_TRUE(director.IsPlaying());
}

// Creates two objects from one template, so the references to Panel and Badge must resolve inside
// each copy. Nothing calls Play: the directors start by themselves.
TEST_F(DirectorTest, TemplatesBindTracksByNameAndPlayOnAwake)
{
    auto tmpl = ObjectTemplate::Parse(R"({
      "name": "Popup",
      "components": [ { "type": "PlayableDirector", "fields": {
          "wrapMode": "None",
          "bindings": [ { "track": "Fade", "target": {"ref": "Panel"} },
                        { "track": "Show", "target": {"ref": "Badge"} } ],
          "timeline": { "tracks": [
              { "type": "AlphaTrack", "name": "Fade",
                "clips": [ { "start": 0, "duration": 0.4, "params": { "from": 0, "to": 1 } } ] },
              { "type": "ActivationTrack", "name": "Show", "params": { "postPlayback": "Revert" },
                "clips": [ { "start": 0.2, "duration": 0.1 } ] } ] } } } ],
      "children": [ { "name": "Panel", "components": [ { "type": "SpriteRenderer", "fields": {} } ] },
                    { "name": "Badge" } ] })",
                                      "templates/Popup.json");
    GameObject& a = Instantiate(*tmpl);
    GameObject& b = Instantiate(*tmpl);
    auto* spriteA = a.transform().Find("Panel")->gameObject().GetComponent<SpriteRenderer>();
    auto* spriteB = b.transform().Find("Panel")->gameObject().GetComponent<SpriteRenderer>();
    GameObject& badge = a.transform().Find("Badge")->gameObject();
    auto* director = a.GetComponent<PlayableDirector>();
    ASSERT_NE(director, nullptr);
    EXPECT_EQ(director->PlayableAsset()->SourceName(), "templates/Popup.json");

    Frames(1); // Start plays both; the first frame is shown, then 0.1 s passes
    EXPECT_TRUE(director->IsPlaying());
    // One frame of 0.1 s in a fade of 0.4 s gives 0.25.
    EXPECT_NEAR(spriteA->GetColor().a, 0.25f, 1e-4);
    EXPECT_NEAR(spriteB->GetColor().a, 0.25f, 1e-4) << "each copy drives its own panel";
    EXPECT_FALSE(badge.ActiveSelf()) << "outside the activation clip";
    // Time is now 0.2, the start of the Show clip, which lasts until 0.3.
    Frames(1);
    EXPECT_TRUE(badge.ActiveSelf());
    // The clock reaches 0.4, the end of the longer Fade clip. Show is over by then and would leave
    // the badge inactive, so finding it active shows that Revert took effect.
    Frames(2);
    EXPECT_FALSE(director->IsPlaying());
    EXPECT_EQ(spriteA->GetColor().a, 1.0f);
    EXPECT_TRUE(badge.ActiveSelf()) << "Revert restores the object's own flag";
}

// A pooled object is disabled when it goes back and enabled when it is given out again: with playOnEnable its
// timeline plays again from the start each time.
TEST_F(DirectorTest, PlayOnEnablePlaysFromTheStartAtEveryEnable)
{
    auto tmpl = ObjectTemplate::Parse(R"({
      "name": "Hint",
      "components": [ { "type": "PlayableDirector", "fields": {
          "playOnEnable": true, "wrapMode": "Loop",
          "bindings": [ { "track": "Fade", "target": {"ref": "Hand"} } ],
          "timeline": { "tracks": [ { "type": "AlphaTrack", "name": "Fade",
              "clips": [ { "start": 0, "duration": 1, "params": { "from": 0, "to": 1 } } ] } ] } } } ],
      "children": [ { "name": "Hand", "components": [ { "type": "SpriteRenderer", "fields": {} } ] } ] })",
                                      "templates/Hint.json");
    GameObject& hint = Instantiate(*tmpl);
    auto* director = hint.GetComponent<PlayableDirector>();
    auto* hand = hint.transform().Find("Hand")->gameObject().GetComponent<SpriteRenderer>();
    Frames(4);
    EXPECT_NEAR(director->GetTime(), 0.4, 1e-9);
    // Stands for the object going back to the pool. Disabling it ends even a looping playback,
    // which has no end of its own.
    hint.SetActive(false);
    EXPECT_FALSE(director->IsPlaying());
    // No frame runs between this call and the checks, so restart, reset to 0 and first evaluation
    // all have to happen inside the enabling itself.
    hint.SetActive(true);
    EXPECT_TRUE(director->IsPlaying());
    EXPECT_EQ(director->GetTime(), 0);
    EXPECT_EQ(hand->GetColor().a, 0.0f) << "the first frame shows at once";
    Frames(2);
    EXPECT_NEAR(hand->GetColor().a, 0.2f, 1e-4);
}

// With its space set to Anchored, the track writes to the rect's 2D position and takes two-number
// vectors; the transform's local position must stay at zero.
TEST_F(DirectorTest, APositionTrackMovesAnAnchoredPosition)
{
    GameObject& panel = GameObject::Create("Panel");
    FakeRect& rect = panel.AddComponent<FakeRect>();
    PlayableDirector& director = panel.AddComponent<PlayableDirector>();
    director.SetPlayableAsset(Timeline(R"({"tracks": [{"type": "PositionTrack", "name": "Slide",
        "params": {"space": "Anchored"},
        "clips": [{"start": 0, "duration": 1, "params": {"from": [0, -200], "to": [0, 0], "ease": "OutBack"}}]}]})"));
    director.SetGenericBinding("Slide", &panel);
    auto* track = dynamic_cast<PositionTrack*>(director.PlayableAsset()->FindTrack("Slide"));
    ASSERT_NE(track, nullptr);
    EXPECT_EQ(track->Space(), PositionSpace::Anchored);
    EXPECT_TRUE(PropertyBindings::FindAnchoredPosition(&panel).has_value());
    director.SetTime(0.5);
    director.Evaluate();
    // The ease function supplies the expected value, as OutBack overshoots its target on the way
    // and half time is not half the distance.
    EXPECT_NEAR(rect.position.y, -200 + 200 * Easing::Evaluate(Ease::OutBack, 0.5f), 1e-3);
    director.SetTime(1);
    director.Evaluate();
    EXPECT_EQ(rect.position, Vector2(0, 0));
    EXPECT_EQ(panel.transform().LocalPosition(), Vector3(0, 0, 0)) << "the transform is not touched";
}

// Uses the engine's real UI components where other tests use fakes, to show which property a track
// picks when an object offers several.
TEST_F(DirectorTest, PropertyTracksDriveTheUIsGroupsGraphicsAndRects)
{
    GameObject& view = GameObject::Create<RectTransform>("View");
    auto& group = view.AddComponent<CanvasGroup>();
    auto& background = view.AddComponent<UIImage>();
    // A colour other than plain white, so that a fade reaching the image instead of the group
    // would show up in the comparison.
    background.SetColor({0.5f, 0.5f, 0.5f, 1});
    GameObject& badge = GameObject::Create<RectTransform>("Badge", &view.transform());
    auto& icon = badge.AddComponent<UIImage>();
    PlayableDirector& director = view.AddComponent<PlayableDirector>();
    director.SetPlayableAsset(Timeline(R"({"tracks": [
        {"type": "AlphaTrack", "name": "Fade", "clips": [{"start": 0, "duration": 1, "params": {"from": 0, "to": 1}}]},
        {"type": "AlphaTrack", "name": "Icon", "clips": [{"start": 0, "duration": 1, "params": {"from": 1, "to": 0.5}}]},
        {"type": "PositionTrack", "name": "Slide", "params": {"space": "Anchored"},
         "clips": [{"start": 0, "duration": 1, "params": {"from": [0, -100], "to": [0, 0]}}]}]})"));
    director.SetGenericBinding("Fade", &view);
    director.SetGenericBinding("Icon", &badge);
    director.SetGenericBinding("Slide", &badge);
    director.SetTime(0.5);
    director.Evaluate();
    EXPECT_NEAR(group.Alpha(), 0.5f, 1e-5) << "on a view, the canvas group fades";
    EXPECT_EQ(background.GetColor(), Color(0.5f, 0.5f, 0.5f, 1)) << "and its image is left alone";
    EXPECT_NEAR(icon.GetColor().a, 0.75f, 1e-5);
    // Half of the way from -100 to 0.
    EXPECT_NEAR(RectTransform::Of(badge)->AnchoredPosition().y, -50, 1e-4);
}

// A track with nothing to act on is named once, with its timeline; the bound tracks play as usual.
TEST_F(DirectorTest, ATrackBoundToNothingIsReportedOnceAndTheRestPlays)
{
    GameObject& view = GameObject::Create("View");
    FakeGroup& group = view.AddComponent<FakeGroup>();
    PlayableDirector& director = view.AddComponent<PlayableDirector>();
    director.SetPlayableAsset(Timeline(R"({"tracks": [
        {"type": "AlphaTrack", "name": "Fade", "clips": [{"start": 0, "duration": 1, "params": {"from": 0, "to": 1}}]},
        {"type": "ScaleTrack", "name": "Pop", "clips": [{"start": 0, "duration": 1, "params": {"from": 1, "to": 2}}]},
        {"type": "GroupTrack", "name": "Later", "muted": true, "children": [
            {"type": "ScaleTrack", "name": "Hidden", "clips": [{"start": 0, "duration": 1, "params": {"from": 1, "to": 2}}]}]}
      ]})",
                                       "timelines/Popup.json"));
    director.SetGenericBinding("Fade", &view);
    LogCapture log;
    director.SetTime(0.5);
    director.Evaluate();
    EXPECT_NEAR(group.alpha, 0.5f, 1e-5);
    director.Stop();
    // The earlier Stop found no playback and left the clock at 0.5, so Play goes on from there and
    // three frames bring the fade to 0.8.
    director.Play();
    Frames(3);
    // Pop is reported although Evaluate and Play have both run the timeline. Hidden is unbound
    // too, but its muted group keeps it out of the log.
    auto errors = log.Lines(LogType::Error);
    ASSERT_EQ(errors.size(), 1u) << "once per track, however often the graph is built; muted tracks are quiet";
    EXPECT_EQ(errors[0],
              "timelines/Popup.json: the track \"Pop\" (ScaleTrack) of the director on \"View\" is bound to "
              "nothing, so it does nothing; bind it in the director's \"bindings\" or with SetGenericBinding");
    EXPECT_NEAR(group.alpha, 0.8f, 1e-4) << "played on from 0.5";
}

} // namespace
