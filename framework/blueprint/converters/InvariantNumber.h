#pragma once

#include "framework/blueprint/types/Decimal.h"

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>

namespace Kelvane::Scripts::BlueprintFlow::TypeConversion {

// Number texts in the one fixed (invariant) form the tables use: '.' is the decimal point and ',' the
// group separator, whatever the device's language. Nothing here reads or changes the process locale.
class InvariantNumber {
public:
    InvariantNumber() = delete;

    // Blanks are the space and the control characters from tab to carriage return.
    static bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
    static std::string_view TrimBlanks(std::string_view text);

    // An optional sign and decimal digits, blanks around allowed, within the range of I.
    template <class I> static bool ParseInteger(std::string_view text, I& value)
    {
        static_assert(std::is_integral_v<I> && !std::is_same_v<I, bool>);
        if constexpr (std::is_signed_v<I>) {
            int64_t wide;
            if (!ParseSigned(text, std::numeric_limits<I>::min(), std::numeric_limits<I>::max(), wide)) {
                return false;
            }
            value = static_cast<I>(wide);
        } else {
            uint64_t wide;
            if (!ParseUnsigned(text, std::numeric_limits<I>::max(), wide)) {
                return false;
            }
            value = static_cast<I>(wide);
        }
        return true;
    }

    // A sign, digits with ',' group separators in the integer part (ignored: "1,5" is 15), a decimal
    // point, an exponent, blanks around; or the words "Infinity", "-Infinity" and "NaN". A value beyond
    // the type's range is an infinity, one too small for it a zero.
    static bool ParseDouble(std::string_view text, double& value);
    static bool ParseSingle(std::string_view text, float& value);

    // A sign, digits with ',' group separators in the integer part, a decimal point, blanks around; no
    // exponent. Fraction digits beyond the 96-bit mantissa or 28 places are rounded half away from zero.
    static bool ParseDecimal(std::string_view text, Decimal& value);

    // The shortest texts that read back to the same value ("Infinity", "-Infinity", "NaN" included).
    static std::string FormatDouble(double value);
    static std::string FormatSingle(float value);

    template <class I> static std::string FormatInteger(I value)
    {
        if constexpr (std::is_signed_v<I>) {
            return FormatSigned(static_cast<int64_t>(value));
        } else {
            return FormatUnsigned(static_cast<uint64_t>(value));
        }
    }

private:
    static bool ParseSigned(std::string_view text, int64_t min, int64_t max, int64_t& value);
    static bool ParseUnsigned(std::string_view text, uint64_t max, uint64_t& value);
    static std::string FormatSigned(int64_t value);
    static std::string FormatUnsigned(uint64_t value);
};

} // namespace Kelvane::Scripts::BlueprintFlow::TypeConversion
