/*
 * Converts float and double cells with one template, which picks the matching InvariantNumber
 * function at compile time and passes what that cannot handle to the JSON base class.
 */
#pragma once

#include "framework/blueprint/converters/DefaultTypeConverter.h"
#include "framework/blueprint/converters/InvariantNumber.h"

namespace Kelvane::Scripts::BlueprintFlow::TypeConversion {

// Invariant float texts (see InvariantNumber::ParseDouble; "1,5" reads as 15), else the JSON
// fallback. Writes the shortest text that reads back to the same value.
template <class F> class FloatingPointConverter : public DefaultTypeConverter {
public:
    std::any ConvertFromString(std::string_view text, const Type& memberType) const override
    {
        // Left unset on purpose: it is read only after a successful parse.
        F value;
        bool ok;
        // The choice must be made at compile time, because a float cannot bind to the double
        // reference of ParseDouble, nor a double to that of ParseSingle.
        if constexpr (sizeof(F) == sizeof(float)) {
            ok = InvariantNumber::ParseSingle(text, value);
        } else {
            ok = InvariantNumber::ParseDouble(text, value);
        }
        if (ok) {
            return std::any(value);
        }
        return DefaultTypeConverter::ConvertFromString(text, memberType);
    }

    std::string ConvertToString(const std::any& value, const Type& memberType) const override
    {
        // The pointer form of any_cast gives null for an empty value or another type instead of
        // throwing.
        if (const F* number = std::any_cast<F>(&value)) {
            if constexpr (sizeof(F) == sizeof(float)) {
                return InvariantNumber::FormatSingle(*number);
            } else {
                return InvariantNumber::FormatDouble(*number);
            }
        }
        return DefaultTypeConverter::ConvertToString(value, memberType);
    }
};

using DoubleConverter = FloatingPointConverter<double>;
using SingleConverter = FloatingPointConverter<float>;

} // namespace Kelvane::Scripts::BlueprintFlow::TypeConversion
