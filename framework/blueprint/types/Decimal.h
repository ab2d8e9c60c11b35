#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace Kelvane::Scripts::BlueprintFlow::TypeConversion {

// A decimal number: a 96-bit unsigned integer, a sign and a scale of 0 to 28 decimal places. Texts
// keep their scale ("1.50" stays "1.50"); equality is numeric (1.50 equals 1.5).
class Decimal {
public:
    using Mantissa = unsigned __int128;
    static constexpr int MaxScale = 28;
    static constexpr Mantissa MaxMantissa = (Mantissa(1) << 96) - 1;

    constexpr Decimal() = default;
    Decimal(long long value);
    // Nothing when the mantissa needs more than 96 bits or the scale is out of range.
    static std::optional<Decimal> FromParts(Mantissa mantissa, int scale, bool negative);

    Mantissa MantissaValue() const { return mantissa; }
    int Scale() const { return scale; }
    bool IsNegative() const { return negative && mantissa != 0; }

    double ToDouble() const;
    // Invariant text: '-' when negative, the digits, '.' and `Scale()` decimal places.
    std::string ToString() const;

    bool operator==(const Decimal& other) const;

private:
    Mantissa mantissa = 0;
    uint8_t scale = 0;
    bool negative = false;
};

} // namespace Kelvane::Scripts::BlueprintFlow::TypeConversion
