#pragma once

#include "engine/core/Math.h"

#include <vector>

namespace Engine {

// Colours along [0, 1], linear between keys; before the first key and after the last the end
// keys hold. No keys evaluates to white.
struct ColorGradient {
    struct Key {
        float time = 0;
        Color color;
        constexpr bool operator==(const Key&) const = default;
    };

    std::vector<Key> keys; // sorted by time

    ColorGradient() = default;
    explicit ColorGradient(Color single) : keys{{0, single}} {}
    ColorGradient(Color start, Color end) : keys{{0, start}, {1, end}} {}

    Color Evaluate(float t) const
    {
        if (keys.empty()) {
            return Color::White();
        }
        if (t <= keys.front().time) {
            return keys.front().color;
        }
        for (size_t i = 1; i < keys.size(); ++i) {
            if (t <= keys[i].time) {
                const Key& k0 = keys[i - 1];
                const Key& k1 = keys[i];
                float span = k1.time - k0.time;
                return span > 0 ? Color::Lerp(k0.color, k1.color, (t - k0.time) / span) : k1.color;
            }
        }
        return keys.back().color;
    }
    bool operator==(const ColorGradient&) const = default;
};

} // namespace Engine
