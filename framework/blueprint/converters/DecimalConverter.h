#pragma once

#include "framework/blueprint/converters/DefaultTypeConverter.h"

namespace Kelvane::Scripts::BlueprintFlow::TypeConversion {

// Sign, digits, decimal point, ',' group separators and blanks around; else the JSON fallback.
class DecimalConverter : public DefaultTypeConverter {
public:
    std::any ConvertFromString(std::string_view text, const Type& memberType) const override;
};

} // namespace Kelvane::Scripts::BlueprintFlow::TypeConversion
