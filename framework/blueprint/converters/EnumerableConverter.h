#pragma once

#include "framework/blueprint/converters/DefaultTypeConverter.h"
#include "framework/blueprint/converters/TypeConverterException.h"

namespace Kelvane::Scripts::BlueprintFlow::TypeConversion {

// Sequence types that have no cell form (sets, queues, linked lists and the like): every conversion,
// in either direction, is refused.
class EnumerableConverter : public DefaultTypeConverter {
public:
    std::any ConvertFromString(std::string_view, const Type&) const override
    {
        throw TypeConverterException::SequenceNotSupported();
    }
    std::string ConvertToString(const std::any&, const Type&) const override
    {
        throw TypeConverterException::SequenceNotSupported();
    }
};

} // namespace Kelvane::Scripts::BlueprintFlow::TypeConversion
