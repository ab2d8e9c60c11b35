/*
 * Reads a wrap mode from JSON, either as an integer that follows the enum's numbering or as a name
 * looked up in a fixed table; a value that fits neither is reported through the field reader.
 */
#include "engine/anim/WrapMode.h"

#include <nlohmann/json.hpp>

#include <string_view>
#include <utility>

namespace Engine {

void FieldCodec<WrapMode>::Read(const nlohmann::json& j, WrapMode& out, FieldReader& r)
{
    static constexpr std::pair<std::string_view, WrapMode> names[] = {
        {"Default", WrapMode::Default},
        {"Once", WrapMode::Once},
        {"Loop", WrapMode::Loop},
        {"PingPong", WrapMode::PingPong},
        {"ClampForever", WrapMode::ClampForever},
    };
    if (j.is_number_integer()) {
        int64_t v = j.get<int64_t>();
        // The range check leans on ClampForever being the last enumerator: 2 gives Loop, 5 fails.
        if (v < 0 || v > static_cast<int64_t>(WrapMode::ClampForever)) {
            r.Fail("wrap mode out of range");
        }
        out = static_cast<WrapMode>(v);
        return;
    }
    std::string text;
    FieldCodec<std::string>::Read(j, text, r);
    std::string known;
    for (const auto& [name, value] : names) {
        if (name == text) {
            out = value;
            return;
        }
        known += (known.empty() ? "" : ", ") + std::string(name);
    }
    r.Fail("unknown wrap mode \"" + text + "\" (one of: " + known + ")");
}

} // namespace Engine
