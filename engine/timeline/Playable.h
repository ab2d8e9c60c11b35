#pragma once

#include "engine/timeline/PlayableBehaviour.h"

#include <memory>
#include <vector>

namespace Engine {

class PlayableGraph;
class TimelineClip;
class TrackAsset;

// One node of a director's graph: a clip's behaviour, or a track's mixer whose inputs are the
// clips of its track. Owned by the graph; valid while the graph lives (never keep one across a Stop).
class Playable {
public:
    Playable(PlayableGraph& graph, std::unique_ptr<PlayableBehaviour> behaviour, const TrackAsset* track,
             const TimelineClip* clip);
    Playable(const Playable&) = delete;
    Playable& operator=(const Playable&) = delete;

    PlayableGraph& GetGraph() const { return *graph; }
    PlayableBehaviour& Behaviour() const { return *behaviour; }
    // The behaviour as a T, or null when it is another type.
    template <class T> T* GetBehaviour() const { return dynamic_cast<T*>(behaviour.get()); }

    // The track this node belongs to, and for a clip node its clip (null for a mixer).
    const TrackAsset* Track() const { return track; }
    const TimelineClip* Clip() const { return clip; }

    int InputCount() const { return static_cast<int>(inputs.size()); }
    // ArgumentOutOfRangeException outside [0, InputCount()).
    Playable& GetInput(int index) const;
    float GetInputWeight(int index) const;
    void SetInputWeight(int index, float weight);

    // A clip node: seconds into its clip (0 to its duration). A mixer: the graph's time.
    double GetTime() const { return time; }
    void SetTime(double value) { time = value; }
    double GetDuration() const { return duration; }
    void SetDuration(double value) { duration = value; }
    // A clip node: true while the play head is in its clip and the director plays or is evaluated.
    bool IsPlaying() const { return playing; }

    // Bookkeeping of the graph.
    void AddInput(Playable& input);
    void SetPlaying(bool value) { playing = value; }

private:
    PlayableGraph* graph;
    std::unique_ptr<PlayableBehaviour> behaviour;
    const TrackAsset* track;
    const TimelineClip* clip;
    std::vector<Playable*> inputs;
    std::vector<float> weights;
    double time = 0;
    double duration = 0;
    bool playing = false;
};

} // namespace Engine
