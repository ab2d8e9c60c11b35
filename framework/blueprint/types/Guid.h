#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Kelvane::Scripts::BlueprintFlow::TypeConversion {

// A 128-bit globally unique identifier, kept as its 16 bytes in text order.
class Guid {
public:
    std::array<uint8_t, 16> bytes{};

    // The standard text forms, blanks around allowed: 32 hexadecimal digits, the hyphenated 8-4-4-4-12
    // form, and that form in braces or parentheses. Digits in either case.
    static std::optional<Guid> Parse(std::string_view text);
    // The hyphenated form in lower case.
    std::string ToString() const;

    bool operator==(const Guid&) const = default;
};

} // namespace Kelvane::Scripts::BlueprintFlow::TypeConversion
