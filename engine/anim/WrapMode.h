#pragma once

#include "engine/scene/ComponentRegistry.h"

#include <nlohmann/json_fwd.hpp>

namespace Engine {

// What a legacy animation state does when its time runs past the end of its clip.
enum class WrapMode {
    Default,      // the animation component's own wrap mode (Once when that is Default too)
    Once,         // shows the clip's last frame and stops
    Loop,         // starts over from the beginning
    PingPong,     // runs back and forth between the ends
    ClampForever, // holds the last frame and keeps playing
};

// Written by name in templates and timelines ("Loop"), or as its number.
template <> struct FieldCodec<WrapMode> {
    static void Read(const nlohmann::json& j, WrapMode& out, FieldReader& r);
    static constexpr bool HasReferences = false;
};

} // namespace Engine
