#pragma once

#include "framework/blueprint/converters/DefaultTypeConverter.h"

#include <memory>

namespace Kelvane::Scripts::BlueprintFlow::TypeConversion {

class TypeConverterCache;

// std::optional<T>: an empty cell is no value; any other text goes through T's converter (and fails
// as T's does).
class NullableConverter : public DefaultTypeConverter {
public:
    // Fetches T's converter from `cache`; a type that is not nullable is an argument error.
    NullableConverter(const Type& type, TypeConverterCache& cache);

    std::any ConvertFromString(std::string_view text, const Type& memberType) const override;
    std::string ConvertToString(const std::any& value, const Type& memberType) const override;

    const Type& NullableType() const { return nullableType; }
    const Type& UnderlyingType() const { return underlyingType; }
    const std::shared_ptr<ITypeConverter>& UnderlyingTypeConverter() const { return underlyingTypeConverter; }

private:
    const Type& nullableType;
    const Type& underlyingType;
    std::shared_ptr<ITypeConverter> underlyingTypeConverter;
};

} // namespace Kelvane::Scripts::BlueprintFlow::TypeConversion
