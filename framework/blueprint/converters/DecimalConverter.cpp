/*
 * Tries the invariant decimal form first and leaves blank or refused texts to the base class.
 */
#include "framework/blueprint/converters/DecimalConverter.h"

#include "framework/blueprint/converters/InvariantNumber.h"

namespace Kelvane::Scripts::BlueprintFlow::TypeConversion {

std::any DecimalConverter::ConvertFromString(std::string_view text, const Type& memberType) const
{
    Decimal value;
    if (InvariantNumber::ParseDecimal(text, value)) {
        return std::any(value);
    }
    // An exponent form such as 1e3 arrives here, since ParseDecimal reads none.
    return DefaultTypeConverter::ConvertFromString(text, memberType);
}

} // namespace Kelvane::Scripts::BlueprintFlow::TypeConversion
