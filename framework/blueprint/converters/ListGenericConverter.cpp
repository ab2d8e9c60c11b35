/*
 * Turns one cell into a vector and back by handing each piece to the converter that the shared
 * cache gives for the element type. Reading gathers loose std::any values and lets the member
 * type's operations build the real vector; writing takes it apart through the same operations.
 */
#include "framework/blueprint/converters/ListGenericConverter.h"

#include "framework/blueprint/converters/CellText.h"
#include "framework/blueprint/converters/TypeConverterCache.h"

namespace Kelvane::Scripts::BlueprintFlow::TypeConversion {

std::any ListGenericConverter::ConvertFromString(std::string_view text, const Type& memberType) const
{
    std::vector<std::any> elements;
    if (!text.empty()) {
        const Type& elementType = *memberType.ElementType();
        auto converter = cache.GetConverter(&elementType);
        // With ',' as the delimiter, "1,,3" gives three parts, and the empty middle one is
        // converted like the others.
        for (auto part : SplitCell(text, delimiter)) {
            elements.push_back(converter->ConvertFromString(part, elementType));
        }
    }
    // Reached for an empty cell too, so the result then holds an empty vector, not an empty
    // std::any.
    return memberType.Ops().makeSequence(std::move(elements));
}

std::string ListGenericConverter::ConvertToString(const std::any& value, const Type& memberType) const
{
    if (!value.has_value()) {
        return {};
    }
    const Type& elementType = *memberType.ElementType();
    auto converter = cache.GetConverter(&elementType);
    std::string text;
    bool first = true;
    for (const auto& element : memberType.Ops().sequenceElements(value)) {
        if (!first) {
            text.push_back(delimiter);
        }
        first = false;
        text += converter->ConvertToString(element, elementType);
    }
    return text;
}

} // namespace Kelvane::Scripts::BlueprintFlow::TypeConversion
