/*
 * Defines four-sided padding and the codec that reads it from JSON. The reader clears the target,
 * then picks a branch by the value's shape: number, four-element array or object; other shapes,
 * such as a three-element array, are reported as unexpected.
 */
#pragma once

#include "engine/scene/ComponentRegistry.h"

#include <nlohmann/json.hpp>

namespace Engine {

// Padding inside a layout group, in layout units.
struct RectOffset {
    float left = 0;
    float right = 0;
    float top = 0;
    float bottom = 0;

    constexpr float Horizontal() const { return left + right; }
    constexpr float Vertical() const { return top + bottom; }
    constexpr bool operator==(const RectOffset&) const = default;
};

// Templates write padding as [left, right, top, bottom], {"left": .., "right": .., "top": ..,
// "bottom": ..} (missing sides 0), or one number for every side.
template <> struct FieldCodec<RectOffset> {
    static void Read(const nlohmann::json& j, RectOffset& out, FieldReader& r)
    {
        auto number = [&](const nlohmann::json& v) {
            double d = 0;
            Detail::ReadDouble(v, d, r);
            // The check is on the narrowed float, the type that is stored: a number such as 1e300
            // is finite as a double but too large for a float.
            if (!std::isfinite(static_cast<float>(d))) {
                r.Fail("expected a finite number, got " + v.dump());
            }
            return static_cast<float>(d);
        };
        // Clearing first gives sides that an object leaves out the value 0 instead of what the
        // target held before.
        out = {};
        if (j.is_number()) {
            float v = number(j);
            out = {v, v, v, v};
        } else if (j.is_array() && j.size() == 4) {
            // The pointers fix the array order, so [1, 2, 3, 4] sets left 1, right 2, top 3 and
            // bottom 4.
            float* sides[4] = {&out.left, &out.right, &out.top, &out.bottom};
            for (size_t i = 0; i < 4; ++i) {
                auto scope = r.Index(i);
                *sides[i] = number(j[i]);
            }
        } else if (j.is_object()) {
            for (auto& [key, value] : j.items()) {
                auto scope = r.Member(key);
                float v = number(value);
                if (key == "left") {
                    out.left = v;
                } else if (key == "right") {
                    out.right = v;
                } else if (key == "top") {
                    out.top = v;
                } else if (key == "bottom") {
                    out.bottom = v;
                } else {
                    r.Fail("unknown side \"" + key + "\" (padding has left, right, top and bottom)");
                }
            }
        } else {
            r.Expected("padding [left, right, top, bottom], {\"left\": ...} or a number", j);
        }
    }
    static constexpr bool HasReferences = false;
};

} // namespace Engine
