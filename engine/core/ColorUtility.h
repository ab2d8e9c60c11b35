#pragma once

#include "engine/core/Math.h"

#include <optional>
#include <string_view>

namespace Engine {

// HTML colour texts: "#" followed by 3, 4, 6 or 8 hexadecimal digits ("#RGB", "#RGBA", "#RRGGBB",
// "#RRGGBBAA"; a short digit stands for itself twice, so "#F80" is "#FF8800"). Digits of either case; no
// spaces, no colour names. Alpha is 1 when the text gives none.
class ColorUtility {
public:
    ColorUtility() = delete;

    // The colour, or nullopt for any other text.
    static std::optional<Color> ParseHtmlString(std::string_view text);
    // The same, leaving `color` unchanged when the text does not parse.
    static bool TryParseHtmlString(std::string_view text, Color& color);
};

} // namespace Engine
