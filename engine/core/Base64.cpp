/*
 * Encodes bytes as padded Base64 text: three bytes form a 24-bit number that is cut into four
 * 6-bit alphabet indices, and one or two leftover bytes are handled after the loop.
 */
#include "engine/core/Base64.h"

namespace Engine {

std::string Base64::Encode(std::string_view bytes)
{
    static constexpr char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    // Rounds up to whole groups: 4 bytes need (4 + 2) / 3 * 4 = 8 characters.
    text.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        // Without the unsigned casts, a byte above 127 could sign-extend and spoil the higher
        // bits.
        unsigned value = static_cast<unsigned char>(bytes[i]) << 16 | static_cast<unsigned char>(bytes[i + 1]) << 8 |
                         static_cast<unsigned char>(bytes[i + 2]);
        text.push_back(Alphabet[(value >> 18) & 63]);
        text.push_back(Alphabet[(value >> 12) & 63]);
        text.push_back(Alphabet[(value >> 6) & 63]);
        text.push_back(Alphabet[value & 63]);
    }
    const size_t rest = bytes.size() - i;
    if (rest > 0) {
        unsigned value = static_cast<unsigned char>(bytes[i]) << 16;
        if (rest == 2) {
            value |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        }
        text.push_back(Alphabet[(value >> 18) & 63]);
        text.push_back(Alphabet[(value >> 12) & 63]);
        text.push_back(rest == 2 ? Alphabet[(value >> 6) & 63] : '=');
        text.push_back('=');
    }
    return text;
}

} // namespace Engine
