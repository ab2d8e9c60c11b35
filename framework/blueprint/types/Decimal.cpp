/*
 * Holds a decimal as an integer divided by a power of ten, with the sign kept apart. FromParts
 * checks the limits, ToString places the point by scale, and equality compares reduced copies so
 * that the stored scale survives.
 */
#include "framework/blueprint/types/Decimal.h"

#include <algorithm>
#include <cmath>

namespace Kelvane::Scripts::BlueprintFlow::TypeConversion {

// Adding 1 before negating keeps the lowest long long from overflowing: -5 becomes 4, then 5.
Decimal::Decimal(long long value)
    : mantissa(value < 0 ? Mantissa(-(value + 1)) + 1 : Mantissa(value)), scale(0), negative(value < 0)
{
}

std::optional<Decimal> Decimal::FromParts(Mantissa mantissa, int scale, bool negative)
{
    if (mantissa > MaxMantissa || scale < 0 || scale > MaxScale) {
        return std::nullopt;
    }
    Decimal d;
    d.mantissa = mantissa;
    d.scale = static_cast<uint8_t>(scale);
    d.negative = negative;
    return d;
}

double Decimal::ToDouble() const
{
    double value = static_cast<double>(mantissa) / std::pow(10.0, scale);
    return IsNegative() ? -value : value;
}

std::string Decimal::ToString() const
{
    std::string digits;
    Mantissa m = mantissa;
    do {
        digits.push_back(static_cast<char>('0' + static_cast<int>(m % 10)));
        m /= 10;
    } while (m != 0);
    // Ensures a digit before the point: mantissa 5 with scale 2 is padded to "005" and becomes
    // "0.05".
    while (digits.size() <= scale) {
        digits.push_back('0');
    }
    std::reverse(digits.begin(), digits.end());
    if (scale > 0) {
        digits.insert(digits.end() - scale, '.');
    }
    return IsNegative() ? "-" + digits : digits;
}

bool Decimal::operator==(const Decimal& other) const
{
    auto normal = [](Decimal d) {
        // Trailing zeros go: 150 at scale 2 becomes 15 at scale 1.
        while (d.scale > 0 && d.mantissa % 10 == 0) {
            d.mantissa /= 10;
            --d.scale;
        }
        // Zero loses sign and scale, so -0.00 equals 0.
        if (d.mantissa == 0) {
            d.negative = false;
            d.scale = 0;
        }
        return d;
    };
    Decimal a = normal(*this);
    Decimal b = normal(other);
    return a.mantissa == b.mantissa && a.scale == b.scale && a.negative == b.negative;
}

} // namespace Kelvane::Scripts::BlueprintFlow::TypeConversion
