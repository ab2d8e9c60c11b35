#pragma once

#include "framework/blueprint/converters/DefaultTypeConverter.h"

namespace Kelvane::Scripts::BlueprintFlow::TypeConversion {

// The invariant general date and time forms (see DateTimeOffset::Parse); an empty or unreadable text
// is a format error saying which forms are read. Writing uses the JSON fallback.
class DateTimeOffsetConverter : public DefaultTypeConverter {
public:
    std::any ConvertFromString(std::string_view text, const Type& memberType) const override;
};

} // namespace Kelvane::Scripts::BlueprintFlow::TypeConversion
