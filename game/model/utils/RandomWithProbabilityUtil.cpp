/*
 * Picks integers by weight: it walks a running sum of the weights until the sum reaches a random
 * draw. The draw is kept apart from the walk, so a given r gives the same pick each time. The turn
 * helper sends its three choices through that same walk; the coin flip draws an integer directly.
 */
#include "game/model/utils/RandomWithProbabilityUtil.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"

#include <array>

namespace Utils {

int RandomWithProbabilityUtil::GetRandomValue(std::span<const RandomSelection> selections)
{
    return GetValueAt(selections, Engine::Random::Value());
}

int RandomWithProbabilityUtil::GetValueAt(std::span<const RandomSelection> selections, float r)
{
    float sum = 0;
    for (const RandomSelection& selection : selections) {
        sum += selection.probability;
        // With weights 0.3, 0.4 and 0.3, a draw of 0.5 passes the sum 0.3 and stops at 0.7, the
        // second entry. A draw of 0 stops at the first entry, even one of weight 0.
        if (sum >= r) {
            return selection.GetValue();
        }
    }
    Engine::Log::Error(SumTooSmallMessage);
    return -1;
}

bool RandomWithProbabilityUtil::GetRandomBool()
{
    return Engine::Random::Range(0, 2) == 1;
}

Engine::Vector3 RandomWithProbabilityUtil::GetRandomDirection(Engine::Vector3 currentDirection)
{
    enum Turn { Left, Straight, Right };
    const std::array<RandomSelection, 3> turns{RandomSelection(Left, 0.3f), RandomSelection(Straight, 0.4f),
                                               RandomSelection(Right, 0.3f)};
    const Engine::Vector3 d = currentDirection;
    switch (GetRandomValue(turns)) {
    case Left:
        // Heading (1, 0) becomes (0, 1); z is carried over unchanged.
        return {-d.y, d.x, d.z};
    case Right:
        return {d.y, -d.x, d.z};
    // Also takes the -1 of a failed pick, which then means straight on.
    default:
        return d;
    }
}

} // namespace Utils
