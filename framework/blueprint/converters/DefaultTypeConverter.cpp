/*
 * Converts cells through JSON with the functions held in the member type's Ops, and settles blank
 * cells before any parsing.
 */
#include "framework/blueprint/converters/DefaultTypeConverter.h"

#include "framework/blueprint/converters/InvariantNumber.h"
#include "framework/blueprint/converters/TypeConverterException.h"

#include <nlohmann/json.hpp>

namespace Kelvane::Scripts::BlueprintFlow::TypeConversion {

std::any DefaultTypeConverter::ConvertFromString(std::string_view text, const Type& memberType) const
{
    if (InvariantNumber::TrimBlanks(text).empty()) {
        if (memberType.CanBeAbsent()) {
            return {};
        }
        // Blank text is no JSON, so it is decided here by the type alone.
        throw TypeConverterException::ConversionFailed(text, memberType);
    }
    // One handler covers both malformed JSON and JSON that fromJson rejects, so callers see a
    // single kind of error.
    try {
        return memberType.Ops().fromJson(nlohmann::json::parse(text));
    } catch (const std::exception&) {
        throw TypeConverterException::ConversionFailed(text, memberType);
    }
}

std::string DefaultTypeConverter::ConvertToString(const std::any& value, const Type& memberType) const
{
    if (!value.has_value()) {
        return {};
    }
    return memberType.Ops().toJson(value).dump();
}

} // namespace Kelvane::Scripts::BlueprintFlow::TypeConversion
