#pragma once

#include "framework/blueprint/converters/DefaultTypeConverter.h"

namespace Kelvane::Scripts::BlueprintFlow::TypeConversion {

// The cell text unchanged (an empty cell is the empty text). Writes the empty text for no value or a
// text of blanks only, otherwise the text.
class StringConverter : public DefaultTypeConverter {
public:
    std::any ConvertFromString(std::string_view text, const Type& memberType) const override;
    std::string ConvertToString(const std::any& value, const Type& memberType) const override;
};

} // namespace Kelvane::Scripts::BlueprintFlow::TypeConversion
