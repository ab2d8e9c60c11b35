#pragma once

#include "framework/blueprint/converters/DefaultTypeConverter.h"

namespace Kelvane::Scripts::BlueprintFlow::TypeConversion {

// An absolute address; an empty cell is no value; any other text goes to the JSON fallback.
class UriConverter : public DefaultTypeConverter {
public:
    std::any ConvertFromString(std::string_view text, const Type& memberType) const override;
};

} // namespace Kelvane::Scripts::BlueprintFlow::TypeConversion
