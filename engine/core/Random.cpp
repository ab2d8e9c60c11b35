/*
 * Draws from one lazily created Mersenne Twister, seeded from std::random_device until InitState
 * reseeds it, so the same seed and calls repeat a sequence.
 */
#include "engine/core/Random.h"

namespace Engine {

std::mt19937_64& Random::Generator()
{
    static std::mt19937_64 generator{std::random_device{}()};
    return generator;
}

void Random::InitState(uint64_t seed) { Generator().seed(seed); }

int Random::Range(int minInclusive, int maxExclusive)
{
    // An empty range consumes no random number. Past this check, maxExclusive - 1 cannot overflow.
    if (maxExclusive <= minInclusive) {
        return minInclusive;
    }
    std::uniform_int_distribution<int> dist(minInclusive, maxExclusive - 1);
    return dist(Generator());
}

float Random::Value()
{
    // 24 random bits over [0, 2^24] gives both ends of [0, 1] a chance.
    std::uniform_int_distribution<uint32_t> dist(0, 1u << 24);
    return static_cast<float>(dist(Generator())) / static_cast<float>(1u << 24);
}

float Random::Range(float minInclusive, float maxInclusive)
{
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

} // namespace Engine
