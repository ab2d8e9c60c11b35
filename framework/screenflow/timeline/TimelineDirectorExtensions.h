#pragma once

#include "engine/core/Exceptions.h"
#include "engine/di/TypeName.h"
#include "engine/timeline/PlayableDirector.h"
#include "engine/timeline/TimelineAsset.h"
#include "engine/timeline/TrackAsset.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Kelvane::CustomTimeline {

// Shortcuts on a timeline director for views and scene code: rewinding, playing from a time, over a
// range or at a time scale, jumping to marker clips (by their display names), finding, binding and
// muting tracks, presetting the counter and slider tracks, and one-shot completion callbacks.
// Missing timelines, tracks and clips are reported on the console (the texts below) and never stop
// the caller; only the typed track lookups throw (InvalidCastException). The range and time-scale
// plays put a TimelineDirectorHelper beside the director. Main thread only.
class TimelineDirectorExtensions {
public:
    using Director = Engine::PlayableDirector;

    // The counter format that shows the number alone.
    static constexpr const char* SELF_VALUE = "{0}";

    TimelineDirectorExtensions() = delete;

    // Sets the time, evaluates there, stops. Reset2 stops before it evaluates.
    static void Reset(Director& director, double time = 0);
    static void Reset2(Director& director, double time = 0);
    // Sets the time to the timeline's duration, evaluates, stops.
    static void End(Director& director);
    // Sets the time (evaluating there first when `force`) and plays.
    static void Play(Director& director, double startTime, bool force = false);
    // Plays from `startTime` and pauses (or, without `pauseOrStop`, stops) the director once its time
    // is at or past `endTime`. The watcher that does it replaces every OnUpdate callback of the
    // director's helper, so one range is watched at a time.
    static void Play(Director& director, double startTime, double endTime, bool force = false, bool pauseOrStop = true);
    // Switches the director to manual updates, moved on by its helper at `timeScale` times game time
    // from its current time (or from `startTime`, evaluated there, when it is not -1). `endTime` is
    // stored in the helper and stops nothing.
    static void PlayTimeScale(Director& director, float timeScale, double startTime = -1, double endTime = -1);

    // Marker jumps: among the unmuted output tracks named `markerTrackName` (every unmuted output
    // track for the one-argument JumpTo), the clips whose display name is `markerClipName`; the
    // start of the last of them in track and clip order wins, 0 with none. Play moves there,
    // evaluates and plays ("No track name <name> found !" and a plain Play without such a track);
    // JumpTo moves and evaluates only, with warnings for several matches or none.
    static void Play(Director& director, const std::string& markerTrackName, const std::string& markerClipName);
    static void JumpTo(Director& director, const std::string& markerTrackName, const std::string& markerClipName);
    static void JumpTo(Director& director, const std::string& markerClipName);

    // The first output track of that name, or null (with a warning when there is no timeline).
    static Engine::TrackAsset* GetOutputTrack(Director& director, std::string_view trackName);
    // The same as a T; InvalidCastException for a track of another type.
    template <class T> static T* GetOutputTrack(Director& director, std::string_view trackName)
    {
        return As<T>(GetOutputTrack(director, trackName));
    }
    // The output track at `trackIndex` as a T, or null when the index is not below the track count.
    template <class T> static T* GetOutputTrack(Director& director, int trackIndex)
    {
        const Engine::TimelineAsset* asset = AssetOrWarn(director);
        return asset == nullptr ? nullptr : As<T>(asset->GetOutputTrack(trackIndex));
    }
    // The first top-level group track of that name, or null.
    static Engine::TrackAsset* GetGroupTrack(Director& director, std::string_view groupName);

    // Binds output track `trackIndex` ("Can't load timeline <director>" without a timeline; a
    // message for an index past the tracks).
    static void Bind(Director& director, int trackIndex, Engine::Object* objectToBind);
    // Binds the first output track of that name ("Track <name> not found.." without one).
    static void Bind(Director& director, std::string_view trackName, Engine::Object* objectToBind);
    // Binds every output track whose name is a key; the others are left as they are.
    static void Bind(Director& director,
                     const std::map<std::string, Engine::Object*, std::less<>>& trackNameToBindingObject);
    // Binds output track trackIndices[i] to objectsToBind[i], pair by pair ("Input data error, can't
    // bind.." and nothing bound when the lengths differ; an index past the tracks is skipped with a message).
    static void Bind(Director& director, const std::vector<int>& trackIndices,
                     const std::vector<Engine::Object*>& objectsToBind);

    // Mutes (true) or unmutes an output track by name or index, or a group track and its children.
    static void MuteTrack(Director& director, std::string_view trackName, bool muteOrUnmute);
    static void MuteTrack(Director& director, int trackIndex, bool muteOrUnmute);
    static void MuteGroup(Director& director, std::string_view groupName, bool muteOrUnmute);

    // Presets the first clip of the UI counter track (RichUITextCounterTrack) or slider track
    // (SliderTrack) of that name, for the playbacks set up afterwards ("Can not get output track
    // <name>" when there is no such track).
    static void SetRichUITextCounter(Director& director, std::string_view trackName, int start, int end,
                                     const std::string& format = SELF_VALUE);
    static void SetSlider(Director& director, std::string_view trackName, float start, float end);

    // Runs `callback` once, the next time the director stops (its playback ends or is stopped).
    // Callbacks run in the order they were added; one added while they run waits for the next stop.
    static void AddOnceCompleteListener(Director& director, std::function<void()> callback);
    // Runs and clears the director's once-listeners (called when it stops).
    static void DirectorOnStopped(Director& director);

private:
    static const Engine::TimelineAsset* AssetOrWarn(Director& director);
    template <class T> static T* As(Engine::TrackAsset* track)
    {
        if (track == nullptr) {
            return nullptr;
        }
        auto* typed = dynamic_cast<T*>(track);
        if (typed == nullptr) {
            throw Engine::InvalidCastException("The track '" + track->Name() + "' is a " + track->TypeName() +
                                               ", not a " + Engine::TypeName<T>());
        }
        return typed;
    }
};

} // namespace Kelvane::CustomTimeline
