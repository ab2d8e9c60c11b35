#pragma once

#include "framework/blueprint/converters/DefaultTypeConverter.h"

namespace Kelvane::Scripts::BlueprintFlow::TypeConversion {

class TypeConverterCache;

// Fixed-length arrays (std::array<T, N>): the elements split at every delimiter (empty elements kept),
// each through T's converter; the cell must hold exactly N elements. An empty cell is no value (every
// element its default). Writing uses the JSON fallback.
class ArrayGenericConverter : public DefaultTypeConverter {
public:
    ArrayGenericConverter(char delimiter, TypeConverterCache& cache) : delimiter(delimiter), cache(cache) {}

    std::any ConvertFromString(std::string_view text, const Type& memberType) const override;

    char Delimiter() const { return delimiter; }

private:
    char delimiter;
    TypeConverterCache& cache;
};

} // namespace Kelvane::Scripts::BlueprintFlow::TypeConversion
