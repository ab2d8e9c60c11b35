#pragma once

#include "framework/blueprint/converters/PairGenericConverter.h"

namespace Kelvane::Scripts::BlueprintFlow::TypeConversion {

// Three-element tuples (std::tuple<A, B, C>): split at the delimiter into three parts, each through its
// type's converter; an empty cell is no value, fewer parts an index error. Writes the three parts
// joined with the delimiter.
class Tuple3GenericConverter : public PairGenericConverter {
public:
    using PairGenericConverter::PairGenericConverter;

    std::any ConvertFromString(std::string_view text, const Type& memberType) const override
    {
        return ReadParts(text, memberType, 3);
    }
    std::string ConvertToString(const std::any& value, const Type& memberType) const override
    {
        return WriteParts(value, memberType);
    }
};

} // namespace Kelvane::Scripts::BlueprintFlow::TypeConversion
