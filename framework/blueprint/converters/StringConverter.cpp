/*
 * Copies the cell into an owned string on reading, and reduces blank texts to nothing on writing.
 */
#include "framework/blueprint/converters/StringConverter.h"

#include "framework/blueprint/converters/InvariantNumber.h"

namespace Kelvane::Scripts::BlueprintFlow::TypeConversion {

std::any StringConverter::ConvertFromString(std::string_view text, const Type&) const
{
    return std::any(std::string(text));
}

std::string StringConverter::ConvertToString(const std::any& value, const Type&) const
{
    // The pointer form of any_cast yields null for an empty value or another type instead of
    // throwing.
    const auto* text = std::any_cast<std::string>(&value);
    if (text == nullptr || InvariantNumber::TrimBlanks(*text).empty()) {
        return {};
    }
    return *text;
}

} // namespace Kelvane::Scripts::BlueprintFlow::TypeConversion
