#pragma once

#include "engine/core/Math.h"

#include <span>

namespace Utils {

// Weighted random picks over the engine's random source (Engine::Random).
class RandomWithProbabilityUtil {
public:
    // One value and its weight (a probability; the weights of a pick are meant to sum to 1).
    struct RandomSelection {
        int value = 0;
        float probability = 0;

        RandomSelection() = default;
        RandomSelection(int value, float probability) : value(value), probability(probability) {}
        int GetValue() const { return value; }
    };

    static constexpr const char* SumTooSmallMessage = "input's probabilities sums to less than 1";

    // Draws r uniformly in [0, 1] (both ends included) and picks by it (GetValueAt).
    static int GetRandomValue(std::span<const RandomSelection> selections);
    // The value of the first entry whose running sum of weights reaches `r`. When the sum never reaches it,
    // logs "input's probabilities sums to less than 1" as an error and returns -1. Weights summing to more
    // than 1 favour the first entries: one whose running sum reaches 1 takes every draw after it.
    static int GetValueAt(std::span<const RandomSelection> selections, float r);
    // True for a draw of 1 from [0, 2).
    static bool GetRandomBool();
    // A turn to the left (a quarter turn about z), straight on, or a turn to the right of `currentDirection`,
    // with the weights 3, 4 and 3.
    static Engine::Vector3 GetRandomDirection(Engine::Vector3 currentDirection);
};

} // namespace Utils
