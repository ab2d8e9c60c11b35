#pragma once

#include "engine/core/Math.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// A stretch of text in one colour; no colour means the text component's own.
struct TextRun {
    std::string text;
    std::optional<Color> color;

    bool operator==(const TextRun&) const = default;
};

// The rich-text markup of UI texts: "<color=#RRGGBB>text</color>" (also "#RRGGBBAA", a quoted
// value, or a colour name such as red or white). Tags nest; a closing tag without an opening one,
// an unknown tag or a malformed value is kept as plain text, and a tag left open colours the rest
// of the text.
class RichText {
public:
    static std::vector<TextRun> Parse(std::string_view text);
    // The text as shown, without its tags.
    static std::string StripTags(std::string_view text);
    // "#RRGGBB", "#RRGGBBAA" or a colour name; nullopt for anything else.
    static std::optional<Color> ParseColor(std::string_view value);
};

} // namespace Engine
