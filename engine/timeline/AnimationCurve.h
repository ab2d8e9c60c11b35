#pragma once

#include "engine/scene/ComponentRegistry.h"

#include <nlohmann/json_fwd.hpp>

#include <vector>

namespace Engine {

// A value that changes over a clip: keys of (time, value), straight lines between them, the first
// and last values held before and after. For clip settings that are animated rather than fixed.
// In timeline params: [[0, 0], [0.5, 1], [1, 0.8]] (time in seconds from the clip's start, in order).
class AnimationCurve {
public:
    struct Key {
        double time = 0;
        float value = 0;
    };

    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Key> keys);
    // A straight line from (0, from) to (duration, to).
    static AnimationCurve Linear(double duration, float from, float to);

    // The value at `time`; 0 for a curve without keys.
    float Evaluate(double time) const;
    const std::vector<Key>& Keys() const { return keys; }
    bool IsEmpty() const { return keys.empty(); }

private:
    std::vector<Key> keys;
};

template <> struct FieldCodec<AnimationCurve> {
    static void Read(const nlohmann::json& j, AnimationCurve& out, FieldReader& r);
    static constexpr bool HasReferences = false;
};

} // namespace Engine
