/*
 * Converts enumerations through the parse and format functions in the member type's Ops, with JSON
 * as the way out in both directions.
 */
#include "framework/blueprint/converters/EnumConverter.h"

namespace Kelvane::Scripts::BlueprintFlow::TypeConversion {

std::any EnumConverter::ConvertFromString(std::string_view text, const Type& memberType) const
{
    std::any value;
    // The function may be unset, so it is tested before the call; a false result also leads to the
    // fallback.
    if (memberType.Ops().parseEnum && memberType.Ops().parseEnum(text, value)) {
        return value;
    }
    return DefaultTypeConverter::ConvertFromString(text, memberType);
}

std::string EnumConverter::ConvertToString(const std::any& value, const Type& memberType) const
{
    if (!value.has_value()) {
        return {};
    }
    if (memberType.Ops().formatEnum) {
        return memberType.Ops().formatEnum(value);
    }
    return DefaultTypeConverter::ConvertToString(value, memberType);
}

} // namespace Kelvane::Scripts::BlueprintFlow::TypeConversion
