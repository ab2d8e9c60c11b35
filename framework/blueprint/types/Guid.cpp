/*
 * Reads and writes GUID text against a plain array of 16 bytes. Parse trims blanks, strips one
 * pair of brackets, then takes two hexadecimal digits per byte from left to right, and any misfit
 * gives an empty optional. ToString walks the bytes in the same order, so its output parses back
 * to an equal value.
 */
#include "framework/blueprint/types/Guid.h"

#include "engine/core/Hex.h"

namespace Kelvane::Scripts::BlueprintFlow::TypeConversion {

namespace {
bool IsBlank(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}
} // namespace

std::optional<Guid> Guid::Parse(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    // Brackets must match and hold the 36-character form; bare digits in braces come to 34
    // characters and are refused below.
    if (text.size() == 38 &&
        ((text.front() == '{' && text.back() == '}') || (text.front() == '(' && text.back() == ')'))) {
        text = text.substr(1, 36);
        if (text.size() != 36) {
            return std::nullopt;
        }
    }
    bool hyphenated = text.size() == 36;
    if (!hyphenated && text.size() != 32) {
        return std::nullopt;
    }
    Guid guid;
    size_t digit = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (hyphenated && (i == 8 || i == 13 || i == 18 || i == 23)) {
            if (text[i] != '-') {
                return std::nullopt;
            }
            continue;
        }
        int v = Engine::HexDigitValue(text[i]);
        if (v < 0) {
            return std::nullopt;
        }
        // An even digit fills the high half, the next one the low half: "a7" gives 0xA0, then
        // 0xA7.
        guid.bytes[digit / 2] = static_cast<uint8_t>(guid.bytes[digit / 2] | (digit % 2 == 0 ? v << 4 : v));
        ++digit;
    }
    return guid;
}

std::string Guid::ToString() const
{
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(36);
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) {
            text.push_back('-');
        }
        text.push_back(digits[bytes[i] >> 4]);
        text.push_back(digits[bytes[i] & 0xF]);
    }
    return text;
}

} // namespace Kelvane::Scripts::BlueprintFlow::TypeConversion
