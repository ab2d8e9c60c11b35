/*
 * Reads and writes cells with a fixed number of parts, each of which may have its own type. The
 * shared work sits in ReadParts and WriteParts, which take the part types from the member type, so
 * a subclass for another tuple size only has to pass its count.
 */
#include "framework/blueprint/converters/PairGenericConverter.h"

#include "framework/blueprint/converters/CellText.h"
#include "framework/blueprint/converters/IndexOutOfRangeException.h"
#include "framework/blueprint/converters/TypeConverterCache.h"

namespace Kelvane::Scripts::BlueprintFlow::TypeConversion {

std::any PairGenericConverter::ConvertFromString(std::string_view text, const Type& memberType) const
{
    return ReadParts(text, memberType, 2);
}

std::any PairGenericConverter::ReadParts(std::string_view text, const Type& memberType, size_t count) const
{
    if (text.empty()) {
        return {};
    }
    auto parts = SplitCell(text, delimiterPair);
    // With ':' and a count of 2, "7" is one part and throws, while "7:8:9" passes and gives 7 and
    // 8. The second test keeps the PartTypes index below in range, so a type of another size fails
    // even when the text has enough parts.
    if (parts.size() < count || memberType.PartTypes().size() != count) {
        throw IndexOutOfRangeException("The cell '" + std::string(text) + "' has " + std::to_string(parts.size()) +
                                       " parts separated by '" + std::string(1, delimiterPair) + "'; a " +
                                       memberType.FullName() + " takes " + std::to_string(count) + ".");
    }
    std::vector<std::any> values;
    for (size_t i = 0; i < count; ++i) {
        // Looked up for each part on every call, so a converter replaced in the cache takes effect
        // at the next read.
        const Type& partType = *memberType.PartTypes()[i];
        values.push_back(cache.GetConverter(&partType)->ConvertFromString(parts[i], partType));
    }
    return memberType.Ops().makeTuple(std::move(values));
}

std::string PairGenericConverter::WriteParts(const std::any& value, const Type& memberType) const
{
    if (!value.has_value()) {
        return {};
    }
    auto parts = memberType.Ops().tupleParts(value);
    std::string text;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) {
            text.push_back(delimiterPair);
        }
        const Type& partType = *memberType.PartTypes()[i];
        text += cache.GetConverter(&partType)->ConvertToString(parts[i], partType);
    }
    return text;
}

} // namespace Kelvane::Scripts::BlueprintFlow::TypeConversion
