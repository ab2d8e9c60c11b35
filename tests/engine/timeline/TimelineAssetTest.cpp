/*
 * Checks how timeline JSON becomes a TimelineAsset: track order, durations and muting, the wording
 * of errors, and the ways a director obtains its asset, by key through a resolver or inline in a
 * template. Malformed input must throw a FormatException that begins with the source name and the
 * path to the faulty value, whereas an unknown track type is merely logged and left out. The last
 * tests cover animation curves and play the timelines that ship with the assets to their end.
 */
#include "TimelineTestSupport.h"

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/timeline/ActivationTrack.h"
#include "engine/timeline/AlphaTrack.h"
#include "engine/timeline/AnimationCurve.h"
#include "engine/timeline/TrackTypes.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

using namespace Engine;
using namespace TimelineTests;

namespace {

class TimelineAssetTest : public TimelineTest {};

// Runs the parse and returns its error text, so a test can compare messages as strings. Input that
// is wrongly accepted gives "(no error)", which matches no expected message; an exception of
// another type passes through and fails the test.
std::string FormatError(const std::function<void()>& parse)
{
    try {
        parse();
    } catch (const FormatException& e) {
        return e.what();
    }
    return "(no error)";
}

// The tree is flattened depth first: groups contribute their children at their own place and do
// not appear themselves. Playback and binding work on this flat list.
TEST_F(TimelineAssetTest, OutputsAreTheTracksOutsideGroupsInFileOrder)
{
    auto asset = Timeline(R"({
      "tracks": [
        { "type": "AlphaTrack", "name": "Fade", "muted": true, "clips": [
            { "name": "Late", "start": 0.5, "duration": 0.5, "params": { "from": 1, "to": 0 } },
            { "name": "Early", "start": 0, "duration": 0.25, "params": { "from": 0, "to": 1 } } ] },
        { "type": "GroupTrack", "name": "Panel", "children": [
            { "type": "ScaleTrack", "name": "Grow" },
            { "type": "GroupTrack", "name": "Inner", "children": [ { "type": "ActivationTrack" } ] } ] },
        { "type": "PositionTrack", "name": "Slide" } ] })");
    std::vector<std::string> names;
    for (TrackAsset* t : asset->GetOutputTracks()) {
        names.push_back(t->Name() + ":" + t->TypeName());
    }
    // The nested ActivationTrack has no name in the file and goes by its type name instead.
    EXPECT_EQ(names, (std::vector<std::string>{"Fade:AlphaTrack", "Grow:ScaleTrack", "ActivationTrack:ActivationTrack",
                                               "Slide:PositionTrack"}));
    EXPECT_EQ(asset->GetRootTracks().size(), 3u);
    // Four outputs have indices 0 to 3; the first index past them gives null and not an exception.
    EXPECT_EQ(asset->GetOutputTrack(4), nullptr);
    EXPECT_EQ(asset->FindTrack("Panel"), nullptr) << "a group is not an output";
    // The Late clip ends at 0.5 + 0.5. Its track is muted, which does not shorten the timeline.
    EXPECT_DOUBLE_EQ(asset->Duration(), 1.0);

    TrackAsset& fade = *asset->FindTrack("Fade");
    EXPECT_TRUE(fade.IsMuted());
    ASSERT_EQ(fade.ClipCount(), 2);
    EXPECT_EQ(fade.GetClip(0).DisplayName(), "Early") << "clips are kept in time order";
    EXPECT_EQ(fade.GetClip(1).DisplayName(), "Late");
    // Root track 1 is the Panel group. Output 2 sits two levels below it, inside Inner, so the
    // muting has to be looked up through all ancestors and not just the direct parent.
    asset->GetRootTracks()[1]->SetMuted(true);
    EXPECT_TRUE(asset->GetOutputTrack(2)->IsMutedInHierarchy()) << "a muted group mutes its tracks";

    // A "duration" in the file stands on its own, with no clip needed to reach it.
    EXPECT_DOUBLE_EQ(Timeline(R"({"duration": 3, "tracks": []})")->Duration(), 3.0);
}

// Each case pairs a broken file with the start of its message, where the path leads to the exact
// track, clip or setting. A change to a parser message has to be repeated here.
TEST_F(TimelineAssetTest, MalformedFilesNameTheFileAndThePlace)
{
    struct Case {
        const char* json;
        const char* message;
    };
    // In the first case column 36 is the second comma, where a key should follow. The two cases
    // with "form" differ on purpose: without "from" the missing setting is reported, and with it
    // present the stray key is. Easing of 0.6 twice comes to 1.2 s in a clip of 1 s.
    const Case cases[] = {
        {R"({"tracks": [ {"type": "AlphaTrack",, } ]})", "bad.json: malformed JSON: parse error at line 1, column 36"},
        {R"([1, 2])", "bad.json: expected a timeline object"},
        {R"({"tracks": {}})", "bad.json: tracks: expected an array of tracks, got an object"},
        {R"({"track": []})", "bad.json: unknown key \"track\" (one of: duration, tracks, note)"},
        {R"({"duration": -1})", "bad.json: duration: must be a number of seconds, 0 or more"},
        {R"({"tracks": [ {"name": "Fade"} ]})", "bad.json: tracks[0]: \"type\" is missing"},
        {R"({"tracks": [ {"type": "AlphaTrack", "clips": [ {"start": 0, "duration": 1, "params": {"from": 0, "to": 1}},
                                                            {"start": "0.5", "duration": 1} ] } ]})",
         "bad.json: tracks[0].clips[1].start: expected a number, got a string"},
        {R"({"tracks": [ {"type": "AlphaTrack", "clips": [ {"start": 0, "duration": 0} ] } ]})",
         "bad.json: tracks[0].clips[0].duration: must be a number of seconds above 0"},
        {R"({"tracks": [ {"type": "AlphaTrack", "clips": [ {"start": 0} ] } ]})",
         "bad.json: tracks[0].clips[0]: \"duration\" is missing (seconds)"},
        {R"({"tracks": [ {"type": "AlphaTrack", "clips": [ {"start": 0, "duration": 1, "easeIn": 0.6, "easeOut": 0.6,
                                                             "params": {"from": 0, "to": 1}} ] } ]})",
         "bad.json: tracks[0].clips[0]: easeIn and easeOut together are longer than the clip"},
        {R"({"tracks": [ {"type": "AlphaTrack", "clips": [ {"start": 0, "duration": 1, "params": {"form": 0, "to": 1}} ] } ]})",
         "bad.json: tracks[0].clips[0].params: \"from\" is missing"},
        {R"({"tracks": [ {"type": "AlphaTrack", "clips": [ {"start": 0, "duration": 1,
                           "params": {"from": 0, "to": 1, "form": 0}} ] } ]})",
         "bad.json: tracks[0].clips[0].params: unknown setting \"form\""},
        {R"({"tracks": [ {"type": "AlphaTrack", "clips": [ {"start": 0, "duration": 1,
                           "params": {"from": 0, "to": 1, "ease": "OutQuadratic"}} ] } ]})",
         "bad.json: tracks[0].clips[0].params.ease: unknown ease \"OutQuadratic\" (one of: Linear, InSine"},
        {R"({"tracks": [ {"type": "ScaleTrack", "clips": [ {"start": 0, "duration": 1,
                           "params": {"from": 1, "to": "big"}} ] } ]})",
         "bad.json: tracks[0].clips[0].params.to: expected a vector [x, y, z]"},
        {R"({"tracks": [ {"type": "GroupTrack", "children": [ {"type": "PositionTrack", "params": {"space": "Screen"}} ]} ]})",
         "bad.json: tracks[0].children[0].params.space: unknown space \"Screen\""},
        {R"({"tracks": [ {"type": "GroupTrack", "clips": []} ]})",
         "bad.json: tracks[0].clips: a group track holds tracks, not clips"},
        {R"({"tracks": [ {"type": "AlphaTrack", "children": []} ]})",
         "bad.json: tracks[0].children: only a GroupTrack holds tracks"},
        {R"({"tracks": [ {"type": "ActivationTrack", "clips": [ {"start": 0, "duration": 1, "params": {"to": 1}} ]} ]})",
         "bad.json: tracks[0].clips[0].params: unknown setting \"to\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        std::string message = FormatError([&] { Timeline(c.json, "bad.json"); });
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. It lets messages with long lists, such as the names of all eases, be given in
        // part.
        EXPECT_EQ(message.rfind(c.message, 0), 0u) << message;
    }
}

// A track of a type this build lacks is left out with one error naming the file; the director plays the rest.
TEST_F(TimelineAssetTest, AnUnknownTrackTypeIsLeftOutAndTheRestPlays)
{
    // Has to exist before the timeline is parsed, as the error is logged during parsing and not
    // during playback.
    LogCapture log;
    auto asset = Timeline(R"({"tracks": [
        {"type": "FadeTrack", "name": "Glow", "clips": [{"start": 0, "duration": 2, "params": {"odd": 1}}]},
        {"type": "GroupTrack", "name": "Panel", "children": [
            {"type": "AlphaTrack", "name": "Fade", "clips": [{"start": 0, "duration": 1, "params": {"from": 0, "to": 1}}]}]}
      ]})",
                          "timelines/Odd.json");
    auto errors = log.Lines(LogType::Error);
    // One error for the whole track: its clip and the setting "odd" bring no further messages,
    // since no known type could judge them.
    ASSERT_EQ(errors.size(), 1u);
    // A prefix again, because the list of registered types goes on and grows with each type that
    // is registered.
    EXPECT_EQ(errors[0].rfind("timelines/Odd.json: tracks[0].type: unknown track type \"FadeTrack\" (the registered "
                              "ones are: ActivationTrack, AlphaTrack",
                              0),
              0u)
        << errors[0];
    // The remaining output is Fade, found inside its group; the duration of 1 is its clip's, where
    // Glow would have made it 2.
    ASSERT_EQ(asset->OutputTrackCount(), 1);
    EXPECT_DOUBLE_EQ(asset->Duration(), 1.0) << "the left-out clip does not lengthen the timeline";

    GameObject& view = GameObject::Create("View");
    FakeGroup& group = view.AddComponent<FakeGroup>();
    auto& director = view.AddComponent<PlayableDirector>();
    director.SetPlayableAsset(asset);
    director.SetGenericBinding("Fade", &view);
    director.Play();
    Frames(5);
    EXPECT_NEAR(group.alpha, 0.5f, 1e-4);
}

// Covers the sources a director's "timeline" field accepts, a key or an inline object, and how
// their errors are placed inside the template that holds them.
TEST_F(TimelineAssetTest, TimelinesComeFromFilesKeysOrInlineTemplates)
{
    // A file, through the resolver the start-up wiring sets.
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "lanternfall-timeline-tests";
    std::filesystem::create_directories(dir);
    {
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the file is complete before anything loads it.
        std::ofstream(dir / "intro.json") << R"({"tracks": [{"type": "AlphaTrack", "name": "Fade",
            "clips": [{"start": 0, "duration": 0.3, "params": {"from": 0, "to": 1}}]}]})";
    }
    // Maps the key Intro to the file written above. Null means the key is unknown, which the
    // template parser turns into the "No timeline" error checked below.
    TimelineResolver::Set([&](const std::string& key) -> std::shared_ptr<TimelineAsset> {
        return key == "Intro" ? TimelineAsset::LoadFile((dir / "intro.json").string()) : nullptr;
    });
    auto tmpl = ObjectTemplate::Parse(
        R"({"components": [{"type": "PlayableDirector", "fields": {"timeline": "Intro", "playOnAwake": false}}]})",
        "templates/View.json");
    // The asset is in place straight after instantiation, with no frame run and no Play.
    GameObject& view = Instantiate(*tmpl);
    auto* director = view.GetComponent<PlayableDirector>();
    ASSERT_NE(director->PlayableAsset(), nullptr);
    EXPECT_DOUBLE_EQ(director->Duration(), 0.3);
    EXPECT_FALSE(director->PlayOnAwake());
    // A file that cannot be opened is an IOException, unlike bad content, so callers can tell the
    // two apart.
    EXPECT_THROW(TimelineAsset::LoadFile((dir / "missing.json").string()), IOException);

    // A key the resolver does not know, and a broken inline timeline, name the template and the place.
    std::string unknown = FormatError([] {
        ObjectTemplate::Parse(R"({"components": [{"type": "PlayableDirector", "fields": {"timeline": "Outro"}}]})",
                              "templates/View.json");
    });
    EXPECT_EQ(unknown, "templates/View.json: components[0].fields.timeline: No timeline 'Outro'");
    std::string inlined = FormatError([] {
        ObjectTemplate::Parse(R"({"components": [{"type": "PlayableDirector", "fields": {"timeline":
            {"tracks": [{"type": "AlphaTrack", "clips": [{"start": -1, "duration": 1}]}]}}}]})",
                              "templates/View.json");
    });
    // The path inside the timeline is appended to the path of the template field, so one message
    // leads through both. The check stops at "must be" and leaves the rest of the wording free.
    EXPECT_EQ(inlined.rfind("templates/View.json: components[0].fields.timeline.tracks[0].clips[0].start: must be", 0),
              0u)
        << inlined;
    // A reference to an object that the template does not contain fails while parsing, before
    // anything is instantiated.
    std::string binding = FormatError([] {
        ObjectTemplate::Parse(R"({"components": [{"type": "PlayableDirector", "fields": {
            "bindings": [{"track": "Fade", "target": {"ref": "Nowhere"}}]}}]})",
                              "templates/View.json");
    });
    EXPECT_EQ(binding.rfind("templates/View.json: components[0].fields.bindings[0].target: the reference", 0), 0u)
        << binding;
}

// Keys are pairs of time and value. Between keys the value is interpolated in a straight line, and
// outside them the nearest end key holds.
TEST_F(TimelineAssetTest, AnimatedSettingsFollowTheirCurve)
{
    FieldReader r("curve.json", "params.curve");
    AnimationCurve curve;
    FieldCodec<AnimationCurve>::Read(nlohmann::json::parse("[[0, 0], [0.5, 1], [1, 0.5]]"), curve, r);
    // At 0.25, half way from 0 to 1, the value is 0.5; at 0.75, half way from 1 down to 0.5, it is
    // 0.75. Times -1 and 3 lie outside and give the first and last value.
    const std::pair<double, float> samples[] = {{-1, 0}, {0.25, 0.5f}, {0.5, 1}, {0.75, 0.75f}, {3, 0.5f}};
    for (auto [t, v] : samples) {
        EXPECT_NEAR(curve.Evaluate(t), v, 1e-6) << t;
    }
    // A curve without keys gives 0 instead of failing.
    EXPECT_EQ(AnimationCurve().Evaluate(1), 0.0f);
    std::string unordered =
        FormatError([&] { FieldCodec<AnimationCurve>::Read(nlohmann::json::parse("[[0.5, 1], [0, 0]]"), curve, r); });
    // The index names the key that steps back in time, the second one, not the one before it.
    EXPECT_EQ(unordered, "curve.json: params.curve[1]: curve keys must be in time order");
}

// The view transitions shipped in assets/timelines: each reads, is short, and ends by itself with
// its object in the end state, so a view's open and close always complete.
TEST_F(TimelineAssetTest, TheShippedTimelinesEndByThemselves)
{
    // The environment variable lets the test run against another assets folder; without it the
    // path fixed at build time is used.
    const char* env = std::getenv("LANTERNFALL_ASSETS");
    std::filesystem::path folder = std::filesystem::path(env ? env : LANTERNFALL_SOURCE_ASSETS) / "timelines";
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        SCOPED_TRACE(entry.path().filename().string());
        ++files;
        auto asset = TimelineAsset::LoadFile(entry.path().string());
        EXPECT_GT(asset->Duration(), 0.0);
        EXPECT_LE(asset->Duration(), 0.5);
        GameObject& view = GameObject::Create("View");
        FakeGroup& group = view.AddComponent<FakeGroup>();
        FakeRect& rect = view.AddComponent<FakeRect>();
        auto& director = view.AddComponent<PlayableDirector>();
        director.SetPlayableAsset(asset);
        // Binds by track and not by name, since the names differ from file to file; the one view
        // carries both fakes the tracks may need.
        for (TrackAsset* track : asset->GetOutputTracks()) {
            director.SetGenericBinding(*track, &view);
        }
        int stops = 0;
        auto c = director.Stopped().Subscribe([&](PlayableDirector&) { ++stops; });
        director.Play();
        // The frame limit keeps a timeline that never stops from hanging the test. At most 0.5 s
        // at 0.1 s per frame needs about five frames, far below 60.
        EXPECT_TRUE(FrameLoop::Main().RunUntil([&] { return stops > 0; }, 60));
        // The file name decides the expected end state: names containing "Out" must leave the view
        // at alpha 0, the others at 1.
        bool intro = entry.path().filename().string().find("Out") == std::string::npos;
        EXPECT_EQ(group.alpha, intro ? 1.0f : 0.0f);
        EXPECT_EQ(rect.position, Vector2(0, 0));
        // Removes the view at once, so the next file starts with a fresh object and no earlier
        // director is left running.
        DestroyImmediate(&view);
    }
    // Without the count, an empty folder would pass unnoticed. Adding or removing a shipped
    // timeline means changing this number.
    EXPECT_EQ(files, 3);
}

} // namespace
