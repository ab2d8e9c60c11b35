#pragma once

#include <cstdint>

namespace Engine {

// How a graph is being evaluated: moved along by a playing director, or evaluated in place
// (Evaluate(), a jump of the time) without time passing.
enum class EvaluationType { Evaluate, Playback };

// What a behaviour learns about the frame it is called in.
struct FrameData {
    // Seconds the director advanced for this evaluation (0 when evaluated in place).
    double deltaTime = 0;
    // Evaluations of this graph before this one (0 for the first after the graph was built).
    uint64_t frameId = 0;
    // The clip's weight for a clip behaviour; 1 for a mixer.
    float weight = 1;
    EvaluationType evaluationType = EvaluationType::Evaluate;
};

} // namespace Engine
