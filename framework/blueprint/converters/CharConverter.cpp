/*
 * Reads a cell as one Unicode code point from UTF-8, and passes text that is not exactly one
 * character to the base converter.
 */
#include "framework/blueprint/converters/CharConverter.h"

#include "framework/blueprint/converters/InvariantNumber.h"

#include <optional>

namespace Kelvane::Scripts::BlueprintFlow::TypeConversion {

namespace {
// The code point when `text` is exactly one well-formed UTF-8 sequence.
std::optional<char32_t> SingleCodePoint(std::string_view text)
{
    if (text.empty()) {
        return std::nullopt;
    }
    auto lead = static_cast<unsigned char>(text[0]);
    // The lead byte's high bits give the sequence length; 0 marks a byte that can't start one.
    size_t length = lead < 0x80             ? 1
                    : (lead & 0xE0) == 0xC0 ? 2
                    : (lead & 0xF0) == 0xE0 ? 3
                    : (lead & 0xF8) == 0xF0 ? 4
                                            : 0;
    if (length == 0 || text.size() != length) {
        return std::nullopt;
    }
    // Keeps the lead byte's payload bits: C3 A9 starts with 3, and the next byte makes it 0xE9.
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    for (size_t i = 1; i < length; ++i) {
        auto next = static_cast<unsigned char>(text[i]);
        if ((next & 0xC0) != 0x80) {
            return std::nullopt;
        }
        c = (c << 6) | (next & 0x3F);
    }
    // Smallest code point per length, which refuses overlong forms such as C0 80.
    static constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < smallest[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        return std::nullopt;
    }
    return c;
}
} // namespace

std::any CharConverter::ConvertFromString(std::string_view text, const Type& memberType) const
{
    auto c = SingleCodePoint(text);
    // Trimming comes second, so a cell holding a single space stays a space while " a " gives 'a'.
    if (!c && text.size() > 1) {
        c = SingleCodePoint(InvariantNumber::TrimBlanks(text));
    }
    if (c) {
        return std::any(*c);
    }
    return DefaultTypeConverter::ConvertFromString(text, memberType);
}

} // namespace Kelvane::Scripts::BlueprintFlow::TypeConversion
