#pragma once

#include "framework/blueprint/converters/DefaultTypeConverter.h"

namespace Kelvane::Scripts::BlueprintFlow::TypeConversion {

// Enumerations: a member's name with exact case, a number, or names joined by ',' (flag values);
// anything else (an empty cell included) goes to the JSON fallback. Writes the member's name, or its
// number when it has none; the empty text for no value.
class EnumConverter : public DefaultTypeConverter {
public:
    std::any ConvertFromString(std::string_view text, const Type& memberType) const override;
    std::string ConvertToString(const std::any& value, const Type& memberType) const override;
};

} // namespace Kelvane::Scripts::BlueprintFlow::TypeConversion
