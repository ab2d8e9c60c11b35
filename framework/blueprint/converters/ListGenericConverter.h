#pragma once

#include "framework/blueprint/converters/DefaultTypeConverter.h"

namespace Kelvane::Scripts::BlueprintFlow::TypeConversion {

class TypeConverterCache;

// Lists (std::vector<T>): split at every delimiter (empty elements kept), each element through T's
// converter. An empty cell is an empty list. Writes the elements' texts joined with the delimiter.
class ListGenericConverter : public DefaultTypeConverter {
public:
    ListGenericConverter(char delimiter, TypeConverterCache& cache) : delimiter(delimiter), cache(cache) {}

    std::any ConvertFromString(std::string_view text, const Type& memberType) const override;
    std::string ConvertToString(const std::any& value, const Type& memberType) const override;

    char Delimiter() const { return delimiter; }

private:
    char delimiter;
    TypeConverterCache& cache;
};

} // namespace Kelvane::Scripts::BlueprintFlow::TypeConversion
