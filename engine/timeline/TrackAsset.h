#pragma once

#include "engine/timeline/ClipAsset.h"
#include "engine/timeline/PlayableBehaviour.h"
#include "engine/timeline/TimelineClip.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {

class GameObject;
class PlayableGraph;
class TimelineParams;

// A track of a timeline asset: a name, a muted flag, its clips in time order and, for a group,
// child tracks. A track type derives from it, says which clip asset its clips hold and makes the
// track's mixer; it is registered by name with TrackTypes so timeline files can use it:
//
//     class SliderTrack : public Engine::TrackAsset {
//         std::unique_ptr<Engine::ClipAsset> CreateClipAsset() override
//         { return std::make_unique<Engine::BehaviourClip<SliderBehaviour>>(); }
//     };
//     Engine::TrackTypes::Register<SliderTrack>("SliderTrack");
//
// Every track that is not a group is an output of the timeline: the director binds it to an
// object (by the track's name) and gives that object to its behaviours as `playerData`.
class TrackAsset {
public:
    TrackAsset() = default;
    virtual ~TrackAsset();
    TrackAsset(const TrackAsset&) = delete;
    TrackAsset& operator=(const TrackAsset&) = delete;

    const std::string& Name() const { return name; }
    void SetName(std::string value) { name = std::move(value); }
    // The name it was registered under ("AlphaTrack").
    const std::string& TypeName() const { return typeName; }
    bool IsMuted() const { return muted; }
    void SetMuted(bool value) { muted = value; }
    // Muted itself or under a muted group: a muted track is skipped by the graph.
    bool IsMutedInHierarchy() const;
    virtual bool IsGroup() const { return false; }
    // Whether the track acts on the object it is bound to. A director reports a track that needs a
    // binding and has none (once per director and track); tracks that act on the timeline or the
    // whole game (time scale, markers) say false.
    virtual bool NeedsBinding() const { return !IsGroup(); }

    TrackAsset* Parent() const { return parent; }
    std::vector<TrackAsset*> GetChildTracks() const;
    int ClipCount() const { return static_cast<int>(clips.size()); }
    // ArgumentOutOfRangeException outside [0, ClipCount()).
    TimelineClip& GetClip(int index) const;
    std::vector<TimelineClip*> GetClips() const;

    // Adds a clip; clips stay sorted by start (equal starts keep the order they were added in).
    // InvalidOperationException on a group track.
    TimelineClip& AddClip(std::unique_ptr<ClipAsset> asset, double start, double duration);
    TrackAsset& AddChildTrack(std::unique_ptr<TrackAsset> child);

    // The asset of a new clip of this track (its "params" are read into it next). The default is a
    // clip without behaviour; a group track has no clips and returns null.
    virtual std::unique_ptr<ClipAsset> CreateClipAsset();
    // Reads the track's own settings ("params" of the track).
    virtual void ReadSettings(TimelineParams& params) {}
    // The track's mixer for a graph; the default one does nothing.
    virtual std::unique_ptr<PlayableBehaviour> CreateTrackMixer(PlayableGraph& graph, GameObject& owner,
                                                                int inputCount);

    // Set by the registry when the track is made from a file.
    void SetTypeName(std::string value) { typeName = std::move(value); }

private:
    std::string name;
    std::string typeName;
    bool muted = false;
    TrackAsset* parent = nullptr;
    std::vector<std::unique_ptr<TimelineClip>> clips;
    std::vector<std::unique_ptr<TrackAsset>> children;
};

// A folder of tracks: no clips, no output of its own; muting it mutes its children.
class GroupTrack final : public TrackAsset {
public:
    bool IsGroup() const override { return true; }
    std::unique_ptr<ClipAsset> CreateClipAsset() override { return nullptr; }
};

} // namespace Engine
