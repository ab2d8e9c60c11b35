/*
 * Converts a delimited cell to a fixed-length array by handing each part to the element type's
 * converter, then letting the member type assemble the typed sequence.
 */
#include "framework/blueprint/converters/ArrayGenericConverter.h"

#include "framework/blueprint/converters/CellText.h"
#include "framework/blueprint/converters/IndexOutOfRangeException.h"
#include "framework/blueprint/converters/TypeConverterCache.h"

namespace Kelvane::Scripts::BlueprintFlow::TypeConversion {

std::any ArrayGenericConverter::ConvertFromString(std::string_view text, const Type& memberType) const
{
    // Returns before splitting, because an empty text would still split into one empty part and
    // fail the count for longer arrays.
    if (text.empty()) {
        return {};
    }
    const Type& elementType = *memberType.ElementType();
    auto parts = SplitCell(text, delimiter);
    // Empty parts count: "1,2," with a comma delimiter has three, so a two-element array refuses
    // it.
    if (parts.size() != memberType.FixedLength()) {
        throw IndexOutOfRangeException("The cell holds " + std::to_string(parts.size()) + " elements separated by '" +
                                       std::string(1, delimiter) + "'; a " + memberType.FullName() + " takes exactly " +
                                       std::to_string(memberType.FixedLength()) + ".");
    }
    auto converter = cache.GetConverter(&elementType);
    std::vector<std::any> elements;
    elements.reserve(parts.size());
    for (auto part : parts) {
        elements.push_back(converter->ConvertFromString(part, elementType));
    }
    return memberType.Ops().makeSequence(std::move(elements));
}

} // namespace Kelvane::Scripts::BlueprintFlow::TypeConversion
