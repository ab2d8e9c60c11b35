#pragma once

#include "framework/blueprint/converters/ITypeConverter.h"

namespace Kelvane::Scripts::BlueprintFlow::TypeConversion {

// The JSON fallback: the cell text is read as JSON of the member type. An empty (or blank) text is
// no value for a type that can be absent and a failure for any other; every failure is the
// "The conversion cannot be performed." error naming the text and the member type.
class DefaultTypeConverter : public ITypeConverter {
public:
    std::any ConvertFromString(std::string_view text, const Type& memberType) const override;
    // No value is the empty text; otherwise the value as JSON.
    std::string ConvertToString(const std::any& value, const Type& memberType) const override;
};

} // namespace Kelvane::Scripts::BlueprintFlow::TypeConversion
