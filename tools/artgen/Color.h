/*
 * Turns hex strings into floating-point colours and derives tints from them. The functions are
 * constexpr, so a palette built from literals can be a compile-time constant, and each operation
 * returns a new value instead of changing its object.
 */
#pragma once

#include <algorithm>
#include <cstdint>
#include <string_view>

namespace ArtGen {

// A straight (not premultiplied) RGBA colour with components in [0, 1].
struct Color {
    double r = 0.0;
    double g = 0.0;
    double b = 0.0;
    double a = 1.0;

    // Parses "#RRGGBB" or "#RRGGBBAA"; anything else gives opaque black.
    static constexpr Color Hex(std::string_view text)
    {
        auto nibble = [](char c) -> int {
            if (c >= '0' && c <= '9') {
                return c - '0';
            }
            if (c >= 'a' && c <= 'f') {
                return c - 'a' + 10;
            }
            if (c >= 'A' && c <= 'F') {
                return c - 'A' + 10;
            }
            // A character that is not a hex digit counts as 0 and parsing goes on.
            return 0;
        };
        auto byte = [&](std::size_t at) { return (nibble(text[at]) * 16 + nibble(text[at + 1])) / 255.0; };
        // The length is checked before any byte() call, because byte() indexes the text without a
        // bounds check.
        if (text.size() != 7 && text.size() != 9) {
            return {};
        }
        Color c{byte(1), byte(3), byte(5), 1.0};
        if (text.size() == 9) {
            c.a = byte(7);
        }
        return c;
    }

    constexpr Color WithAlpha(double alpha) const { return {r, g, b, alpha}; }

    // Linear mix toward `other` by t (0 keeps this colour).
    constexpr Color Mix(const Color& other, double t) const
    {
        return {r + (other.r - r) * t, g + (other.g - g) * t, b + (other.b - b) * t, a + (other.a - a) * t};
    }

    // The white target takes this colour's own alpha, so only r, g and b move: 0.6 becomes 0.7 at
    // t = 0.25.
    constexpr Color Lighter(double t) const { return Mix(Color{1.0, 1.0, 1.0, a}, t); }
    constexpr Color Darker(double t) const { return Mix(Color{0.0, 0.0, 0.0, a}, t); }
};

inline constexpr Color kWhite{1.0, 1.0, 1.0, 1.0};
inline constexpr Color kBlack{0.0, 0.0, 0.0, 1.0};
inline constexpr Color kClear{0.0, 0.0, 0.0, 0.0};

} // namespace ArtGen
