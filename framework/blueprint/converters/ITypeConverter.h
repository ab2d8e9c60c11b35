#pragma once

#include "framework/blueprint/types/Type.h"

#include <any>
#include <string>
#include <string_view>

namespace Kelvane::Scripts::BlueprintFlow::TypeConversion {

// Turns the text of one table cell into a member's value and back. A converter is chosen by the
// member's declared type and keeps no changing state, so one instance serves every thread.
class ITypeConverter {
public:
    virtual ~ITypeConverter() = default;

    // The value, as a std::any holding exactly `memberType`'s type; an empty std::any is "no value"
    // (the member's empty state). Throws on a text the converter rejects.
    virtual std::any ConvertFromString(std::string_view text, const Type& memberType) const = 0;
    // The cell text of a value; an empty std::any is "no value".
    virtual std::string ConvertToString(const std::any& value, const Type& memberType) const = 0;
};

} // namespace Kelvane::Scripts::BlueprintFlow::TypeConversion
