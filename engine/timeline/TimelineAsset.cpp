/*
 * Builds a timeline from JSON text, a parsed value or a file, and answers questions about its
 * tracks and length. LoadFile hands its text to Parse, which hands the parsed value to FromJson;
 * from there ReadTrack recurses through groups and calls ReadClip for the clips. One FieldReader
 * is passed down the whole way, and its nested scopes build the path shown in messages. The output
 * track queries flatten the track tree anew on each call, so they follow tracks added afterwards.
 */
#include "engine/timeline/TimelineAsset.h"

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/timeline/TimelineParams.h"
#include "engine/timeline/TrackTypes.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <initializer_list>
#include <sstream>

namespace Engine {

namespace {

using Json = nlohmann::json;

// Every key of `object` must be one of `allowed`.
void CheckKeys(const Json& object, std::initializer_list<std::string_view> allowed, FieldReader& r)
{
    // Catches misspelt keys, which would otherwise be ignored silently; the message lists the
    // accepted ones.
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (std::find(allowed.begin(), allowed.end(), it.key()) == allowed.end()) {
            std::string known;
            for (auto k : allowed) {
                known += (known.empty() ? "" : ", ") + std::string(k);
            }
            r.Fail("unknown key \"" + it.key() + "\" (one of: " + known + ")");
        }
    }
}

// Reads a time in seconds. An empty `fallback` makes the key required, and `positive` also rules
// out 0: a clip may start at 0 but can't have duration 0.
double Seconds(const Json& object, const char* key, std::optional<double> fallback, bool positive, FieldReader& r)
{
    auto it = object.find(key);
    if (it == object.end()) {
        if (!fallback) {
            // Fail must not return here, since the line after the check dereferences `fallback`.
            r.Fail(std::string("\"") + key + "\" is missing (seconds)");
        }
        return *fallback;
    }
    auto scope = r.Member(key);
    double v = 0;
    FieldCodec<double>::Read(*it, v, r);
    // NaN compares false with everything, so the range tests alone would let it through.
    if (!std::isfinite(v) || v < 0 || (positive && v == 0)) {
        r.Fail(positive ? "must be a number of seconds above 0" : "must be a number of seconds, 0 or more");
    }
    return v;
}

// The clip joins the track only after its timing and params have been read.
void ReadClip(const Json& j, TrackAsset& track, FieldReader& r)
{
    if (!j.is_object()) {
        r.Expected("a clip object", j);
    }
    CheckKeys(j, {"name", "start", "duration", "easeIn", "easeOut", "params"}, r);
    double start = Seconds(j, "start", std::nullopt, false, r);
    double duration = Seconds(j, "duration", std::nullopt, true, r);
    double easeIn = Seconds(j, "easeIn", 0.0, false, r);
    double easeOut = Seconds(j, "easeOut", 0.0, false, r);
    // The slack absorbs rounding: 0.1 + 0.2 comes out slightly above 0.3 in doubles, yet those
    // eases fit a 0.3 second clip.
    if (easeIn + easeOut > duration + 1e-9) {
        r.Fail("easeIn and easeOut together are longer than the clip");
    }
    std::unique_ptr<ClipAsset> asset = track.CreateClipAsset();
    auto params = j.find("params");
    {
        auto scope = r.Member("params");
        // Read runs even without "params", so a clip type that requires a key can still report it.
        // CheckAllRead has to come after Read has asked for its keys.
        TimelineParams p(params == j.end() ? nullptr : &*params, r);
        asset->Read(p);
        p.CheckAllRead();
    }
    TimelineClip& clip = track.AddClip(std::move(asset), start, duration);
    clip.SetEaseInDuration(easeIn);
    clip.SetEaseOutDuration(easeOut);
    if (auto name = j.find("name"); name != j.end()) {
        auto scope = r.Member("name");
        std::string text;
        FieldCodec<std::string>::Read(*name, text, r);
        clip.SetDisplayName(std::move(text));
    }
}

// Null for a track of an unknown type (logged).
std::unique_ptr<TrackAsset> ReadTrack(const Json& j, FieldReader& r)
{
    if (!j.is_object()) {
        r.Expected("a track object", j);
    }
    CheckKeys(j, {"type", "name", "muted", "params", "clips", "children"}, r);
    auto type = j.find("type");
    if (type == j.end()) {
        r.Fail("\"type\" is missing (the track type, e.g. \"AlphaTrack\")");
    }
    std::string typeName;
    {
        auto scope = r.Member("type");
        FieldCodec<std::string>::Read(*type, typeName, r);
        if (!TrackTypes::Contains(typeName)) {
            // A track of a kind this build does not have (a module not registered, or a newer file):
            // the rest of the timeline still plays.
            std::string known;
            for (const auto& n : TrackTypes::Names()) {
                known += (known.empty() ? "" : ", ") + n;
            }
            Log::Error(r.SourceName() + ": " + r.Path() + ": unknown track type \"" + typeName +
                       "\" (the registered ones are: " + known + "); the track is left out");
            // Returns before params, clips and children are looked at, so mistakes inside a track
            // of unknown type go unreported.
            return nullptr;
        }
    }
    std::unique_ptr<TrackAsset> track = TrackTypes::Create(typeName);
    // An unnamed track takes its type as its name, so several of them can share one name.
    std::string name = typeName;
    if (auto it = j.find("name"); it != j.end()) {
        auto scope = r.Member("name");
        FieldCodec<std::string>::Read(*it, name, r);
    }
    track->SetName(std::move(name));
    if (auto it = j.find("muted"); it != j.end()) {
        auto scope = r.Member("muted");
        bool muted = false;
        FieldCodec<bool>::Read(*it, muted, r);
        track->SetMuted(muted);
    }
    {
        auto params = j.find("params");
        auto scope = r.Member("params");
        TimelineParams p(params == j.end() ? nullptr : &*params, r);
        // Settings are read before any clip is made, so CreateClipAsset runs on a track that is
        // already configured.
        track->ReadSettings(p);
        p.CheckAllRead();
    }
    if (auto clips = j.find("clips"); clips != j.end()) {
        auto scope = r.Member("clips");
        // The presence of the key is what counts: even an empty "clips" array is refused on a
        // group.
        if (track->IsGroup()) {
            r.Fail("a group track holds tracks, not clips");
        }
        if (!clips->is_array()) {
            r.Expected("an array of clips", *clips);
        }
        for (size_t i = 0; i < clips->size(); ++i) {
            // The scope must live through the call so that messages carry this index; it ends with
            // each turn of the loop.
            auto at = r.Index(i);
            ReadClip((*clips)[i], *track, r);
        }
    }
    if (auto children = j.find("children"); children != j.end()) {
        auto scope = r.Member("children");
        if (!track->IsGroup()) {
            r.Fail("only a GroupTrack holds tracks");
        }
        if (!children->is_array()) {
            r.Expected("an array of tracks", *children);
        }
        for (size_t i = 0; i < children->size(); ++i) {
            auto at = r.Index(i);
            // A child of unknown type is dropped alone, and its siblings are still read under
            // their index in the file.
            if (auto child = ReadTrack((*children)[i], r)) {
                track->AddChildTrack(std::move(child));
            }
        }
    }
    return track;
}

// Walks depth first and leaves out the groups themselves: a group holding A and B, followed by C,
// gives A, B, C. This order defines the output track indices.
void CollectOutputs(const TrackAsset& track, std::vector<TrackAsset*>& out)
{
    if (!track.IsGroup()) {
        out.push_back(const_cast<TrackAsset*>(&track));
    }
    for (TrackAsset* child : track.GetChildTracks()) {
        CollectOutputs(*child, out);
    }
}

// Gives the latest clip end in the track and everything below it, or 0 without clips. Muted tracks
// count too.
double LastEnd(const TrackAsset& track)
{
    double end = 0;
    for (const TimelineClip* c : track.GetClips()) {
        end = std::max(end, c->End());
    }
    for (const TrackAsset* child : track.GetChildTracks()) {
        end = std::max(end, LastEnd(*child));
    }
    return end;
}

} // namespace

TimelineAsset::TimelineAsset(std::string sourceName) : sourceName(std::move(sourceName)) {}

TimelineAsset::~TimelineAsset() = default;

std::shared_ptr<TimelineAsset> TimelineAsset::Parse(std::string_view jsonText, const std::string& sourceName)
{
    Json json;
    try {
        json = Json::parse(jsonText.begin(), jsonText.end());
    } catch (const Json::parse_error& e) {
        std::string what = e.what();
        // Strips the library's "[json.exception...] " prefix from the message; the 2 skips the
        // bracket and the space.
        if (auto close = what.find("] "); what.rfind("[json.exception", 0) == 0 && close != std::string::npos) {
            what = what.substr(close + 2);
        }
        throw FormatException(sourceName + ": malformed JSON: " + what);
    }
    return FromJson(json, sourceName);
}

// `path` is where the reader's path begins, so a timeline nested in a larger document can report
// positions within that document.
std::shared_ptr<TimelineAsset> TimelineAsset::FromJson(const nlohmann::json& json, const std::string& sourceName,
                                                       const std::string& path)
{
    FieldReader r(sourceName, path);
    if (!json.is_object()) {
        r.Expected("a timeline object {\"tracks\": [...]}", json);
    }
    // "note" is accepted but not read, which leaves room for a remark in the file.
    CheckKeys(json, {"duration", "tracks", "note"}, r);
    auto asset = std::make_shared<TimelineAsset>(sourceName);
    if (json.contains("duration")) {
        // An explicit 0 is allowed and counts as set, so Duration then returns 0 whatever the
        // clips say.
        asset->explicitDuration = Seconds(json, "duration", std::nullopt, false, r);
    }
    if (auto tracks = json.find("tracks"); tracks != json.end()) {
        auto scope = r.Member("tracks");
        if (!tracks->is_array()) {
            r.Expected("an array of tracks", *tracks);
        }
        for (size_t i = 0; i < tracks->size(); ++i) {
            auto at = r.Index(i);
            if (auto track = ReadTrack((*tracks)[i], r)) {
                asset->tracks.push_back(std::move(track));
            }
        }
    }
    return asset;
}

std::shared_ptr<TimelineAsset> TimelineAsset::LoadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw IOException("Cannot read timeline '" + path + "'");
    }
    std::stringstream text;
    // An empty file yields empty text, which Parse reports as malformed JSON.
    text << in.rdbuf();
    return Parse(text.str(), path);
}

double TimelineAsset::Duration() const
{
    // The explicit duration wins even when clips end later; otherwise the length is worked out
    // from the clips on each call.
    if (explicitDuration) {
        return *explicitDuration;
    }
    double end = 0;
    for (const auto& t : tracks) {
        end = std::max(end, LastEnd(*t));
    }
    return end;
}

// The asset keeps ownership; the returned pointers are only borrowed.
std::vector<TrackAsset*> TimelineAsset::GetRootTracks() const
{
    std::vector<TrackAsset*> result;
    for (const auto& t : tracks) {
        result.push_back(t.get());
    }
    return result;
}

std::vector<TrackAsset*> TimelineAsset::GetOutputTracks() const
{
    std::vector<TrackAsset*> result;
    for (const auto& t : tracks) {
        CollectOutputs(*t, result);
    }
    return result;
}

int TimelineAsset::OutputTrackCount() const
{
    return static_cast<int>(GetOutputTracks().size());
}

TrackAsset* TimelineAsset::GetOutputTrack(int index) const
{
    // Each call flattens the whole tree, so a loop over all outputs is cheaper with one
    // GetOutputTracks call.
    auto outputs = GetOutputTracks();
    if (index < 0 || index >= static_cast<int>(outputs.size())) {
        return nullptr;
    }
    return outputs[static_cast<size_t>(index)];
}

TrackAsset* TimelineAsset::FindTrack(std::string_view name) const
{
    // Only output tracks are searched, so a group's name is not found; among equal names the first
    // in output order wins.
    for (TrackAsset* t : GetOutputTracks()) {
        if (t->Name() == name) {
            return t;
        }
    }
    return nullptr;
}

TrackAsset& TimelineAsset::AddTrack(std::unique_ptr<TrackAsset> track, TrackAsset* group)
{
    if (group != nullptr) {
        return group->AddChildTrack(std::move(track));
    }
    tracks.push_back(std::move(track));
    // The list holds pointers, so the returned reference survives later growth of the list.
    return *tracks.back();
}

} // namespace Engine
