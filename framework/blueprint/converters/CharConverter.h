#pragma once

#include "framework/blueprint/converters/DefaultTypeConverter.h"

namespace Kelvane::Scripts::BlueprintFlow::TypeConversion {

// One character (a UTF-8 encoded code point, read as char32_t); a longer text is first trimmed of
// blanks. Anything else goes to the JSON fallback.
class CharConverter : public DefaultTypeConverter {
public:
    std::any ConvertFromString(std::string_view text, const Type& memberType) const override;
};

} // namespace Kelvane::Scripts::BlueprintFlow::TypeConversion
