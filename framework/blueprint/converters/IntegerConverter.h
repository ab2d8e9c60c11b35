#pragma once

#include "framework/blueprint/converters/DefaultTypeConverter.h"
#include "framework/blueprint/converters/InvariantNumber.h"

#include <cstdint>

namespace Kelvane::Scripts::BlueprintFlow::TypeConversion {

// An optional sign and decimal digits, blanks around allowed, within the range of I; any other text
// (an empty one included) goes to the JSON fallback. Writing uses the JSON fallback.
template <class I> class IntegerConverter : public DefaultTypeConverter {
public:
    std::any ConvertFromString(std::string_view text, const Type& memberType) const override
    {
        I value;
        if (InvariantNumber::ParseInteger(text, value)) {
            return std::any(value);
        }
        return DefaultTypeConverter::ConvertFromString(text, memberType);
    }
};

using ByteConverter = IntegerConverter<uint8_t>;
using SByteConverter = IntegerConverter<int8_t>;
using Int16Converter = IntegerConverter<int16_t>;
using UInt16Converter = IntegerConverter<uint16_t>;
using Int32Converter = IntegerConverter<int32_t>;
using UInt32Converter = IntegerConverter<uint32_t>;
using Int64Converter = IntegerConverter<int64_t>;
using UInt64Converter = IntegerConverter<uint64_t>;

} // namespace Kelvane::Scripts::BlueprintFlow::TypeConversion
