#pragma once

#include "engine/scene/ComponentRegistry.h"
#include "engine/tween/Ease.h"

#include <nlohmann/json.hpp>

#include <set>
#include <string>
#include <string_view>

namespace Engine {

// The "params" object of a track or clip in a timeline file, as a track or clip type reads its
// settings from it. Values are read with the scene's field codecs (numbers, strings, vectors
// [x, y, z], colours "#RRGGBB", enumerations by name...), and every error names the file and the
// place ("timelines/intro.json: tracks[0].clips[1].params.to: expected a number, got a string").
// A key that no Read asked for is an error too (CheckAllRead), so a misspelt setting is caught.
class TimelineParams {
public:
    // `object` may be null (no params given); `reader` stands at the params object.
    TimelineParams(const nlohmann::json* object, FieldReader& reader);

    bool Has(std::string_view key) const;
    // Reads `key` into `out` when present; true when it was.
    template <class V> bool Read(std::string_view key, V& out)
    {
        const nlohmann::json* value = Find(key);
        if (value == nullptr) {
            return false;
        }
        auto scope = reader.Member(key);
        FieldCodec<V>::Read(*value, out, reader);
        return true;
    }
    // Reads `key`; a missing key is an error.
    template <class V> void Require(std::string_view key, V& out)
    {
        if (!Read(key, out)) {
            reader.Fail("\"" + std::string(key) + "\" is missing");
        }
    }
    // The raw value of `key` (counted as read), or null.
    const nlohmann::json* Raw(std::string_view key) { return Find(key); }
    // An easing curve by name ("OutQuad").
    bool ReadEase(std::string_view key, Ease& out);
    // Throws FormatException at `key` (or at the params object when `key` is empty).
    [[noreturn]] void Fail(std::string_view key, std::string_view message);
    // Throws FormatException naming the first key nothing read.
    void CheckAllRead() const;

    FieldReader& Reader() { return reader; }

private:
    const nlohmann::json* Find(std::string_view key);

    const nlohmann::json* object;
    FieldReader& reader;
    std::set<std::string, std::less<>> used;
};

} // namespace Engine
