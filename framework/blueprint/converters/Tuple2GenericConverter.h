#pragma once

#include "framework/blueprint/converters/PairGenericConverter.h"

namespace Kelvane::Scripts::BlueprintFlow::TypeConversion {

// Reads two-element tuples like PairGenericConverter and writes the two parts joined with the
// delimiter. The cache never picks it (the pair converter takes two-element tuples); it can be
// registered for a type.
class Tuple2GenericConverter : public PairGenericConverter {
public:
    using PairGenericConverter::PairGenericConverter;

    std::string ConvertToString(const std::any& value, const Type& memberType) const override
    {
        return WriteParts(value, memberType);
    }
};

} // namespace Kelvane::Scripts::BlueprintFlow::TypeConversion
