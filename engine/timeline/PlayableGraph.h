#pragma once

#include "engine/timeline/FrameData.h"
#include "engine/timeline/Playable.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Engine {

class GameObject;
class Object;
class PlayableDirector;
class TimelineAsset;
class TrackAsset;

// The run-time graph a director builds from its timeline asset: for every output track (in the
// asset's order) one node per clip and the track's mixer over them. It lives from the director's
// first Play or Evaluate to its Stop (or a change of asset); behaviours and nodes die with it.
class PlayableGraph {
public:
    PlayableGraph(PlayableDirector& director, TimelineAsset& asset);
    ~PlayableGraph();
    PlayableGraph(const PlayableGraph&) = delete;
    PlayableGraph& operator=(const PlayableGraph&) = delete;

    // The director that plays this graph (it owns the graph, so it outlives it).
    PlayableDirector& GetDirector() const { return *director; }
    GameObject& Owner() const;
    const TimelineAsset& Asset() const { return *asset; }
    // Evaluations so far.
    uint64_t FrameId() const { return frameId; }
    // The timeline time of the evaluation running now, or of the last one.
    double Time() const { return time; }
    // True while the director is playing (not paused or only evaluated).
    bool IsPlaying() const;

    int OutputCount() const { return static_cast<int>(outputs.size()); }
    const TrackAsset& GetOutputTrack(int index) const;
    Playable& GetOutputMixer(int index) const;

    // --- driven by the director
    // Makes the nodes (per track its mixer, then its clips' behaviours) and runs OnGraphStart.
    void Build();
    // One evaluation at `atTime` (clamped to [0, duration]); `bound` gives each track's object.
    void Evaluate(double atTime, double delta, EvaluationType type,
                  const std::function<Object*(const TrackAsset&)>& bound);
    // OnBehaviourPause for every clip under the play head (the director paused).
    void PauseClips();
    // PauseClips, then OnGraphStop for every node; the graph is torn down after this.
    void Stop();

private:
    struct Output {
        const TrackAsset* track;
        Playable* mixer;
        std::vector<Playable*> clips;
    };
    Playable& Add(std::unique_ptr<PlayableBehaviour> behaviour, const TrackAsset* track, const TimelineClip* clip);
    void PauseClip(Playable& clip, const FrameData& info);

    PlayableDirector* director;
    TimelineAsset* asset;
    std::vector<std::unique_ptr<Playable>> nodes;
    std::vector<Output> outputs;
    uint64_t frameId = 0;
    double time = 0;
    bool stopped = false;
};

} // namespace Engine
