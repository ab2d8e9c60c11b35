/*
 * Produces a repeatable number sequence from a seed; each call advances the one shared state, so
 * the order of calls decides who gets which number.
 */
#pragma once

#include <cstdint>

namespace ArtGen {

// Small deterministic generator (SplitMix64) so every run scatters decorations identically.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : state(seed) {}

    std::uint64_t Next()
    {
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // Uniform in [0, 1).
    double Unit() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
    double Range(double lo, double hi) { return lo + (hi - lo) * Unit(); }
    int Int(int lo, int hiExclusive)
    {
        // Needs hiExclusive greater than lo, since equal bounds would divide by zero.
        return lo + static_cast<int>(Next() % static_cast<std::uint64_t>(hiExclusive - lo));
    }

private:
    std::uint64_t state;
};

} // namespace ArtGen
