/*
 * Reads a "#" colour text into four bytes and hands them to Color::FromBytes; the Try form wraps
 * the optional result as a flag and an output. The digit count alone decides between the short and
 * the long form.
 */
#include "engine/core/ColorUtility.h"

#include "engine/core/Hex.h"

#include <cstdint>

namespace Engine {

std::optional<Color> ColorUtility::ParseHtmlString(std::string_view text)
{
    if (text.empty() || text.front() != '#') {
        return std::nullopt;
    }
    const std::string_view digits = text.substr(1);
    const size_t n = digits.size();
    if (n != 3 && n != 4 && n != 6 && n != 8) {
        return std::nullopt;
    }
    const bool shortForm = n <= 4;
    const size_t channels = shortForm ? n : n / 2;
    // Alpha starts opaque and is overwritten only when the text has a fourth channel.
    uint8_t bytes[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < channels; ++i) {
        int value = 0;
        if (shortForm) {
            const int d = HexDigitValue(digits[i]);
            if (d < 0) {
                return std::nullopt;
            }
            // Multiplying by 17 repeats the digit: 8 gives 136, which is 0x88.
            value = d * 17;
        } else {
            const int hi = HexDigitValue(digits[2 * i]);
            const int lo = HexDigitValue(digits[2 * i + 1]);
            if (hi < 0 || lo < 0) {
                return std::nullopt;
            }
            value = hi * 16 + lo;
        }
        bytes[i] = static_cast<uint8_t>(value);
    }
    return Color::FromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
}

bool ColorUtility::TryParseHtmlString(std::string_view text, Color& color)
{
    std::optional<Color> parsed = ParseHtmlString(text);
    if (!parsed) {
        return false;
    }
    color = *parsed;
    return true;
}

} // namespace Engine
