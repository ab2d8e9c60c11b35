/*
 * Static shortcuts that act on the director passed in: they move its time, evaluate, play or stop
 * it, look tracks up in its timeline asset, and write bindings, mute flags and clip presets there.
 * Range and time-scale plays leave the per-frame work to a TimelineDirectorHelper on the same
 * object, which acts after the call has returned. Once-listeners sit in one map shared by all
 * directors; the first listener of a director subscribes DirectorOnStopped, which empties that
 * director's list at each stop.
 */
#include "framework/screenflow/timeline/TimelineDirectorExtensions.h"

#include "engine/core/Log.h"
#include "engine/scene/CallbackList.h"
#include "engine/scene/GameObject.h"
#include "engine/timeline/TimelineClip.h"
#include "framework/screenflow/timeline/RichUITextCounterTrack.h"
#include "framework/screenflow/timeline/SliderTrack.h"
#include "framework/screenflow/timeline/TimelineDirectorHelper.h"

#include <cmath>
#include <exception>
#include <memory>

namespace Kelvane::CustomTimeline {

namespace {

// The once-listeners of each director that ever had one. Keyed by the director's object id (slot
// and generation), so a director made later in a freed slot never inherits another's callbacks;
// the entries of destroyed directors are dropped when the next listener is added.
struct CompletionEntry {
    // Becomes empty once the director is destroyed, which is how AddOnceCompleteListener
    // recognises entries to drop.
    Engine::Handle<Engine::PlayableDirector> director;
    Engine::CallbackList<Engine::PlayableDirector&>::Connection stopped;
    // Emptied at each stop while the entry itself stays, so a later listener reuses the existing
    // subscription.
    std::vector<std::function<void()>> callbacks;
};

// Built on first use and shared by every director in the process; there is no lock around it, so
// it relies on the main-thread rule.
std::map<uint64_t, CompletionEntry>& OnCompleteCallbacks()
{
    static std::map<uint64_t, CompletionEntry> callbacks;
    return callbacks;
}

// The index fills the upper 32 bits and the generation the lower: index 3 with generation 2 gives
// 3 * 2^32 + 2 = 12884901890. The cast comes before the shift so the index has 64 bits to move
// into.
uint64_t KeyOf(const Engine::PlayableDirector& director)
{
    Engine::ObjectId id = director.Id();
    return (static_cast<uint64_t>(id.index) << 32) | id.generation;
}

// True when the value differs from the -1 that stands for "not given". The difference adds 1, so
// -1 gives 0 (false) and a real time of 0 gives 1 (true); the tolerance is 0.001.
bool NotOne(double value)
{
    return std::fabs(value - -1.0) > 0.001;
}

// Keeps "no such track" (`anyTrack` false) apart from "track found, clip missing" (`count` 0),
// since callers answer the two differently. `time` stays 0 without a match.
struct MarkerMatch {
    bool anyTrack = false;
    int count = 0;
    double time = 0;
};

// The clips named `clipName` on the unmuted output tracks (named `trackName`, when given).
MarkerMatch FindMarkers(const Engine::PlayableDirector& director, const std::string* trackName,
                        const std::string& clipName)
{
    MarkerMatch match;
    const auto& asset = director.PlayableAsset();
    if (!asset) {
        return match;
    }
    for (const Engine::TrackAsset* track : asset->GetOutputTracks()) {
        // Muted tracks are passed over before `anyTrack` is set, so a name carried only by muted
        // tracks is reported as a missing track.
        if (track->IsMuted() || (trackName != nullptr && track->Name() != *trackName)) {
            continue;
        }
        match.anyTrack = true;
        for (const Engine::TimelineClip* clip : track->GetClips()) {
            if (clip->DisplayName() == clipName) {
                ++match.count;
                // Overwritten at each match, so the last one wins: matching clips starting at 2
                // and then 5 leave `count` 2 and `time` 5.
                match.time = clip->Start();
            }
        }
    }
    return match;
}

// The same helper is reused by later calls on this object, so its callbacks, time scale and stored
// times carry over from one play to the next.
TimelineDirectorHelper& HelperOf(Engine::PlayableDirector& director)
{
    return director.gameObject().GetOrAddComponent<TimelineDirectorHelper>();
}

// The first clip of the output track of that name when it is a TTrack ("Can not get output track
// <name>" otherwise).
template <class TTrack, class TClip> TClip* FirstClipOf(Engine::PlayableDirector& director, std::string_view name)
{
    // The cast gives null both for a missing track and for one of another type, so one error
    // covers both. This differs from the typed GetOutputTrack, which throws on a wrong type.
    auto* track = dynamic_cast<TTrack*>(TimelineDirectorExtensions::GetOutputTrack(director, name));
    if (track == nullptr) {
        Engine::Log::Error("Can not get output track " + std::string(name));
        return nullptr;
    }
    return track->GetClip(0).template AssetAs<TClip>();
}

} // namespace

void TimelineDirectorExtensions::Reset(Director& director, double time)
{
    director.SetTime(time);
    director.Evaluate();
    director.Stop();
}

void TimelineDirectorExtensions::Reset2(Director& director, double time)
{
    // Here the evaluation is the last call made on the director, whereas Reset leaves the stop for
    // last.
    director.SetTime(time);
    director.Stop();
    director.Evaluate();
}

void TimelineDirectorExtensions::End(Director& director)
{
    director.SetTime(director.Duration());
    director.Evaluate();
    director.Stop();
}

void TimelineDirectorExtensions::Play(Director& director, double startTime, bool force)
{
    director.SetTime(startTime);
    if (force) {
        director.Evaluate();
    }
    director.Play();
}

// The end is enforced by a callback on the helper that compares the director's time once per
// frame. With a range of 2 to 5, a frame at 4.98 does nothing and the next at 5.01 pauses or
// stops, so the director can pass `endTime` by up to one frame's step.
void TimelineDirectorExtensions::Play(Director& director, double startTime, double endTime, bool force,
                                      bool pauseOrStop)
{
    director.SetTime(startTime);
    if (force) {
        director.Evaluate();
    }
    TimelineDirectorHelper& helper = HelperOf(director);
    // RegisteredActions returns a separate list of ids, so removing callbacks inside the loop does
    // not disturb the iteration.
    for (TimelineDirectorHelper::CallbackId id : helper.RegisteredActions()) {
        helper.RemoveOnUpdate(id);
    }
    // The callback needs its own id to remove itself, but the id exists only after AddOnUpdate
    // returns. Both sides share this cell: it starts at 0, which no callback has, and is filled
    // before any frame can read it.
    auto self = std::make_shared<TimelineDirectorHelper::CallbackId>(0);
    // Handles rather than references are captured, because the callback can outlive this call and
    // the director or helper may be destroyed before the end time is reached.
    Engine::Handle<Director> watched(&director);
    Engine::Handle<TimelineDirectorHelper> owner(&helper);
    *self = helper.AddOnUpdate([watched, owner, self, endTime, pauseOrStop](double time) {
        if (time < endTime) {
            return;
        }
        if (Director* d = watched.Get()) {
            if (pauseOrStop) {
                d->Pause();
            } else {
                d->Stop();
            }
        }
        // Removal goes by this callback's own id. If stopping the director led to another range
        // play, the helper already holds a new watcher, and that one stays.
        if (TimelineDirectorHelper* h = owner.Get()) {
            h->RemoveOnUpdate(*self);
        }
    });
    if (!director.gameObject().ActiveInHierarchy()) {
        Engine::Log::Warning("The director on \"" + director.transform().Path() +
                             "\" is not active in the scene; it is played all the same");
    }
    director.Play();
}

// Play is not called here: in manual mode the helper's Update adds the scaled frame time and
// evaluates. Callbacks already registered on the helper remain and see the times reached this way.
void TimelineDirectorExtensions::PlayTimeScale(Director& director, float timeScale, double startTime, double endTime)
{
    // Set here as well because SetTimeScale switches the mode only for scales other than 1, and a
    // scale of 1 must also be driven by the helper.
    director.SetTimeUpdateMode(Engine::DirectorUpdateMode::Manual);
    TimelineDirectorHelper& helper = HelperOf(director);
    if (NotOne(startTime)) {
        director.SetTime(startTime);
        director.Evaluate();
        helper.startTime = startTime;
    }
    if (NotOne(endTime)) {
        helper.endTime = endTime;
    }
    helper.SetTimeScale(timeScale);
}

// A missing track still plays, from wherever the director's time is. A track without the named
// clip plays from `match.time`, which is then 0.
void TimelineDirectorExtensions::Play(Director& director, const std::string& markerTrackName,
                                      const std::string& markerClipName)
{
    MarkerMatch match = FindMarkers(director, &markerTrackName, markerClipName);
    if (!match.anyTrack) {
        Engine::Log::Error("No track name " + markerTrackName + " found !");
        director.Play();
        return;
    }
    director.SetTime(match.time);
    director.Evaluate();
    director.Play();
}

void TimelineDirectorExtensions::JumpTo(Director& director, const std::string& markerTrackName,
                                        const std::string& markerClipName)
{
    MarkerMatch match = FindMarkers(director, &markerTrackName, markerClipName);
    if (!match.anyTrack) {
        Engine::Log::Error("No track name " + markerTrackName + " found !");
        // Unlike the marker Play, a missing track leaves the time and state of the director
        // untouched.
        return;
    }
    if (match.count > 1) {
        Engine::Log::Warning("There are multiple " + std::to_string(match.count) + " tracks & clips to jump to ??");
    } else if (match.count == 0) {
        Engine::Log::Warning("Clip " + markerClipName + " of track " + markerTrackName + " not found ???");
    }
    director.SetTime(match.time);
    director.Evaluate();
}

void TimelineDirectorExtensions::JumpTo(Director& director, const std::string& markerClipName)
{
    // The null track name turns the name filter off, so clips on every unmuted output track
    // compete and the last match in track order wins.
    MarkerMatch match = FindMarkers(director, nullptr, markerClipName);
    if (match.count > 1) {
        Engine::Log::Warning("There are multiple " + std::to_string(match.count) + " tracks & clips " + markerClipName +
                             " to jump to ???");
    } else if (match.count == 0) {
        Engine::Log::Warning("Clip " + markerClipName + " not found ???");
    }
    director.SetTime(match.time);
    director.Evaluate();
}

const Engine::TimelineAsset* TimelineDirectorExtensions::AssetOrWarn(Director& director)
{
    const Engine::TimelineAsset* asset = director.PlayableAsset().get();
    if (asset == nullptr) {
        Engine::Log::Warning("The director on \"" + director.transform().Path() + "\" has no timeline asset");
    }
    return asset;
}

Engine::TrackAsset* TimelineDirectorExtensions::GetOutputTrack(Director& director, std::string_view trackName)
{
    const Engine::TimelineAsset* asset = AssetOrWarn(director);
    return asset == nullptr ? nullptr : asset->FindTrack(trackName);
}

Engine::TrackAsset* TimelineDirectorExtensions::GetGroupTrack(Director& director, std::string_view groupName)
{
    const Engine::TimelineAsset* asset = AssetOrWarn(director);
    if (asset == nullptr) {
        return nullptr;
    }
    for (Engine::TrackAsset* track : asset->GetRootTracks()) {
        // Both tests are needed: an ordinary root track may carry the same name and is passed
        // over. Groups nested inside other groups are not searched.
        if (track->Name() == groupName && track->IsGroup()) {
            return track;
        }
    }
    return nullptr;
}

void TimelineDirectorExtensions::Bind(Director& director, int trackIndex, Engine::Object* objectToBind)
{
    const auto& asset = director.PlayableAsset();
    if (!asset) {
        Engine::Log::Error("Can't load timeline " + director.Name());
        return;
    }
    Engine::TrackAsset* track = asset->GetOutputTrack(trackIndex);
    if (track == nullptr) {
        Engine::Log::Message("Can't get output track at " + std::to_string(trackIndex) + " since there are only " +
                             std::to_string(asset->OutputTrackCount()) + " tracks");
        return;
    }
    director.SetGenericBinding(*track, objectToBind);
}

void TimelineDirectorExtensions::Bind(Director& director, std::string_view trackName, Engine::Object* objectToBind)
{
    const auto& asset = director.PlayableAsset();
    Engine::TrackAsset* track = asset ? asset->FindTrack(trackName) : nullptr;
    if (track == nullptr) {
        Engine::Log::Error("Track " + std::string(trackName) + " not found..");
        return;
    }
    director.SetGenericBinding(*track, objectToBind);
}

void TimelineDirectorExtensions::Bind(
    Director& director, const std::map<std::string, Engine::Object*, std::less<>>& trackNameToBindingObject)
{
    const auto& asset = director.PlayableAsset();
    if (!asset) {
        return;
    }
    // Walks the tracks rather than the keys, so all tracks sharing a name get the object, while a
    // key that fits no track is ignored without a message.
    for (Engine::TrackAsset* track : asset->GetOutputTracks()) {
        if (auto it = trackNameToBindingObject.find(track->Name()); it != trackNameToBindingObject.end()) {
            director.SetGenericBinding(*track, it->second);
        }
    }
}

void TimelineDirectorExtensions::Bind(Director& director, const std::vector<int>& trackIndices,
                                      const std::vector<Engine::Object*>& objectsToBind)
{
    // Checked before the first binding, so mismatched lists never leave the director partly bound.
    if (trackIndices.size() != objectsToBind.size()) {
        Engine::Log::Error("Input data error, can't bind..");
        return;
    }
    const auto& asset = director.PlayableAsset();
    // Used only in the message; without a timeline it is 0 and each index is reported as past the
    // tracks.
    int count = asset ? asset->OutputTrackCount() : 0;
    for (size_t i = 0; i < trackIndices.size(); ++i) {
        Engine::TrackAsset* track = asset ? asset->GetOutputTrack(trackIndices[i]) : nullptr;
        if (track == nullptr) {
            Engine::Log::Message("Can't get output track at " + std::to_string(trackIndices[i]) +
                                 " since there are only " + std::to_string(count) + " tracks");
            // One bad index does not end the loop: {0, 9, 2} on three tracks binds 0 and 2 and
            // reports 9.
            continue;
        }
        director.SetGenericBinding(*track, objectsToBind[i]);
    }
}

void TimelineDirectorExtensions::MuteTrack(Director& director, std::string_view trackName, bool muteOrUnmute)
{
    const auto& asset = director.PlayableAsset();
    Engine::TrackAsset* track = asset ? asset->FindTrack(trackName) : nullptr;
    if (track == nullptr) {
        Engine::Log::Error("Can't find track " + std::string(trackName));
        return;
    }
    // The flag is written to the track in the timeline asset, the same one FindMarkers reads, so
    // muting a track also hides its marker clips from Play and JumpTo.
    track->SetMuted(muteOrUnmute);
}

void TimelineDirectorExtensions::MuteTrack(Director& director, int trackIndex, bool muteOrUnmute)
{
    const auto& asset = director.PlayableAsset();
    int count = asset ? asset->OutputTrackCount() : 0;
    // Without a timeline `count` is 0 and no index passes, so `asset` is known to be set when it
    // is used below.
    if (trackIndex < 0 || trackIndex >= count) {
        Engine::Log::Error("Can't get track index " + std::to_string(trackIndex));
        return;
    }
    Engine::TrackAsset* track = asset->GetOutputTrack(trackIndex);
    if (track == nullptr) {
        Engine::Log::Error("Can't find track " + std::to_string(trackIndex));
        return;
    }
    track->SetMuted(muteOrUnmute);
}

void TimelineDirectorExtensions::MuteGroup(Director& director, std::string_view groupName, bool muteOrUnmute)
{
    Engine::TrackAsset* group = GetGroupTrack(director, groupName);
    if (group == nullptr) {
        Engine::Log::Error("Can't find group track " + std::string(groupName));
        return;
    }
    // Each child's own flag is overwritten, so a child muted on its own beforehand is unmuted by
    // unmuting the group.
    for (Engine::TrackAsset* child : group->GetChildTracks()) {
        child->SetMuted(muteOrUnmute);
    }
    group->SetMuted(muteOrUnmute);
}

void TimelineDirectorExtensions::SetRichUITextCounter(Director& director, std::string_view trackName, int start,
                                                      int end, const std::string& format)
{
    if (auto* clip = FirstClipOf<RichUITextCounterTrack, RichUITextCounterClip>(director, trackName)) {
        // The preset goes into the clip's template, not into a running playback, so it has to be
        // set before the playback that should show it is set up.
        clip->templateBehaviour.format = format;
        clip->templateBehaviour.startValue = static_cast<float>(start);
        clip->templateBehaviour.endValue = static_cast<float>(end);
    }
}

void TimelineDirectorExtensions::SetSlider(Director& director, std::string_view trackName, float start, float end)
{
    if (auto* clip = FirstClipOf<SliderTrack, SliderClip>(director, trackName)) {
        clip->templateBehaviour.startValue = start;
        clip->templateBehaviour.endValue = end;
    }
}

void TimelineDirectorExtensions::AddOnceCompleteListener(Director& director, std::function<void()> callback)
{
    auto& all = OnCompleteCallbacks();
    // Dropping dead entries on each add keeps the map from growing as directors come and go.
    std::erase_if(all, [](const auto& entry) { return !entry.second.director; });
    // Leaves an existing entry as it is, so a director is subscribed once however many listeners
    // it gets.
    auto [it, added] = all.try_emplace(KeyOf(director));
    CompletionEntry& entry = it->second;
    if (added) {
        entry.director = Engine::Handle<Director>(&director);
        entry.stopped = director.Stopped().Subscribe([](Director& d) { DirectorOnStopped(d); });
    }
    entry.callbacks.push_back(std::move(callback));
}

void TimelineDirectorExtensions::DirectorOnStopped(Director& director)
{
    auto& all = OnCompleteCallbacks();
    auto it = all.find(KeyOf(director));
    if (it == all.end()) {
        return;
    }
    // Taken out first: a callback may add the next once-listener, or stop the director again.
    std::vector<std::function<void()>> callbacks = std::move(it->second.callbacks);
    // A moved-from vector is valid but its contents are unspecified; clearing it makes the list
    // surely empty. `it` is not used after this, so callbacks are free to change the map.
    it->second.callbacks.clear();
    for (const auto& callback : callbacks) {
        if (!callback) {
            continue;
        }
        // Caught per callback, so one that throws a standard exception is logged and those after
        // it still run.
        try {
            callback();
        } catch (const std::exception& e) {
            Engine::Log::Exception(e);
        }
    }
}

} // namespace Kelvane::CustomTimeline
