/*
 * Stores one graph node: its behaviour, and its inputs with their weights. The graph links clips
 * to a mixer with AddInput and sets the weights at each evaluation, and the mixer reads them back
 * by index. Inputs are plain pointers to nodes that the graph owns.
 */
#include "engine/timeline/Playable.h"

#include "engine/core/Exceptions.h"

#include <string>

namespace Engine {

// A null behaviour becomes a plain PlayableBehaviour with empty callbacks, so Behaviour() can be
// called without a null check.
Playable::Playable(PlayableGraph& graph, std::unique_ptr<PlayableBehaviour> behaviour, const TrackAsset* track,
                   const TimelineClip* clip)
    : graph(&graph), behaviour(behaviour ? std::move(behaviour) : std::make_unique<PlayableBehaviour>()), track(track),
      clip(clip)
{
}

Playable& Playable::GetInput(int index) const
{
    if (index < 0 || index >= InputCount()) {
        throw ArgumentOutOfRangeException("index",
                                          "input " + std::to_string(index) + " of " + std::to_string(InputCount()));
    }
    return *inputs[static_cast<size_t>(index)];
}

float Playable::GetInputWeight(int index) const
{
    if (index < 0 || index >= InputCount()) {
        throw ArgumentOutOfRangeException("index",
                                          "input " + std::to_string(index) + " of " + std::to_string(InputCount()));
    }
    return weights[static_cast<size_t>(index)];
}

void Playable::SetInputWeight(int index, float weight)
{
    if (index < 0 || index >= InputCount()) {
        throw ArgumentOutOfRangeException("index",
                                          "input " + std::to_string(index) + " of " + std::to_string(InputCount()));
    }
    weights[static_cast<size_t>(index)] = weight;
}

// Both vectors grow together, so one index serves for the input and its weight. A new input weighs
// 0 until SetInputWeight is called.
void Playable::AddInput(Playable& input)
{
    inputs.push_back(&input);
    weights.push_back(0);
}

} // namespace Engine
