#pragma once

#include "engine/scene/CallbackList.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/timeline/FrameData.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class GameObject;
class PlayableGraph;
class TimelineAsset;
class TrackAsset;

// What a playing director does when its time reaches the timeline's duration.
enum class DirectorWrapMode {
    Hold, // stays on the last frame, playing, until stopped
    Loop, // starts over from 0
    None, // evaluates the last frame, then stops (the stopped event fires)
};

// Which clock moves a playing director on.
enum class DirectorUpdateMode {
    GameTime,         // scaled game time
    UnscaledGameTime, // real time, whatever the time scale
    Manual,           // only SetTime + Evaluate move it (Evaluate also applies the wrap mode)
};

enum class DirectorState { Stopped, Paused, Playing };

// A track of the timeline bound by name to an object of the same template or scene.
struct TimelineBinding {
    std::string track;
    Handle<GameObject> target;
};

// Plays a timeline asset on its object. While playing and enabled on an active object, it moves
// its time on every frame in FramePhase::Tweens (after the tweens) and evaluates its graph there;
// it can also be evaluated at any time in place. The graph (one behaviour per clip, one mixer per
// output track) is built at the first Play or Evaluate and torn down by Stop; a template change
// to the asset's clips reaches the playbacks built after that.
//
// Play on a stopped director whose time is at or past the end (wrap mode None) starts from 0, so
// a transition can be played again and again. Stop ends a playback: the clips get their pause
// callbacks, the graph goes, and the `Stopped` event fires once (also when the playback ends by
// itself, and when the director is disabled while it plays). The time stays where it was.
//
// Tracks are bound to objects by name: template bindings ("bindings": [{"track": "Fade",
// "target": {"ref": "Panel"}}]) or SetGenericBinding in code (a binding to a track object wins
// over one to its name). A track that needs an object and has none when the graph is built is
// reported once as an error naming the timeline, and the other tracks play. Template fields: "timeline" (a key for
// TimelineResolver, or an inline timeline object), "playOnAwake" (plays when the director starts, so other components'
// wake-up can still switch it off), "playOnEnable" (plays from the start each time it is enabled: an object that a
// pool gives out again plays its timeline again), "wrapMode", "timeUpdateMode", "bindings". Main thread only.
class PlayableDirector : public Component {
public:
    PlayableDirector();
    // A copy has the same settings, asset and template bindings, and no graph.
    PlayableDirector(const PlayableDirector& other);
    ~PlayableDirector() override;

    const std::shared_ptr<TimelineAsset>& PlayableAsset() const { return asset; }
    // Stops a running playback first (the stopped event fires). InvalidOperationException while
    // the director is being evaluated.
    void SetPlayableAsset(std::shared_ptr<TimelineAsset> value);
    bool PlayOnAwake() const { return playOnAwake; }
    void SetPlayOnAwake(bool value) { playOnAwake = value; }
    bool PlayOnEnable() const { return playOnEnable; }
    void SetPlayOnEnable(bool value) { playOnEnable = value; }
    DirectorWrapMode WrapMode() const { return wrapMode; }
    void SetWrapMode(DirectorWrapMode value) { wrapMode = value; }
    DirectorUpdateMode TimeUpdateMode() const { return updateMode; }
    void SetTimeUpdateMode(DirectorUpdateMode value) { updateMode = value; }

    // Seconds into the timeline. Setting it takes effect at the next evaluation (also when set
    // from a behaviour during one).
    double GetTime() const { return time; }
    void SetTime(double seconds);
    // The asset's duration (0 without an asset).
    double Duration() const;
    DirectorState State() const { return state; }
    bool IsPlaying() const { return state == DirectorState::Playing; }

    // Starts playing (evaluating the first frame at once); resumes a paused director; nothing
    // without an asset or while playing.
    void Play();
    // Holds the time; the clips under the play head get their pause callbacks.
    void Pause();
    void Resume();
    // Ends the playback (see above); without one it only drops a graph built by Evaluate.
    void Stop();
    // Evaluates the graph at the current time without moving it (builds the graph if needed). A
    // playing director in Manual mode also applies its wrap mode here, so it can end.
    void Evaluate();
    // Tears the graph down and builds it again from the asset (the playback state stays).
    void RebuildGraph();
    // The current graph, or null; valid for the current call only.
    PlayableGraph* Graph() const { return graph.get(); }

    // Binds an output track to an object (null unbinds it).
    void SetGenericBinding(const TrackAsset& track, Object* target);
    // Binds the first output track of that name, or the name itself when the asset has no such
    // track (yet): it binds tracks of that name of a later asset.
    void SetGenericBinding(std::string_view trackName, Object* target);
    // The object bound to the track: its own binding, or else the binding of its name; null.
    Object* GetGenericBinding(const TrackAsset& track) const;
    void ClearGenericBinding(const TrackAsset& track);
    const std::vector<TimelineBinding>& TemplateBindings() const { return templateBindings; }

    CallbackList<PlayableDirector&>& Played() { return played; }
    CallbackList<PlayableDirector&>& Paused() { return paused; }
    CallbackList<PlayableDirector&>& Stopped() { return stopped; }

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // One frame of a playing director (the frame loop calls it).
    void Advance();

    static void RegisterType();

private:
    struct CodeBinding {
        const TrackAsset* track;
        std::string name; // when track is null
        Handle<Object> target;
    };

    void EnsureGraph();
    void ReportUnboundTracks();
    // Applies the wrap mode to the time, evaluates, and ends a None playback at the end.
    void Step(double delta, EvaluationType evaluationType);
    void EvaluateAt(double at, double delta, EvaluationType evaluationType);
    void DropGraph();
    void RunPending();

    std::shared_ptr<TimelineAsset> asset;
    bool playOnAwake = true;
    bool playOnEnable = false;
    DirectorWrapMode wrapMode = DirectorWrapMode::None;
    DirectorUpdateMode updateMode = DirectorUpdateMode::GameTime;
    std::vector<TimelineBinding> templateBindings;
    std::vector<CodeBinding> codeBindings;
    std::vector<const TrackAsset*> reportedUnbound;

    double time = 0;
    DirectorState state = DirectorState::Stopped;
    std::unique_ptr<PlayableGraph> graph;
    bool evaluating = false;
    bool pendingStop = false;
    bool pendingPause = false;

    CallbackList<PlayableDirector&> played;
    CallbackList<PlayableDirector&> paused;
    CallbackList<PlayableDirector&> stopped;
};

} // namespace Engine
