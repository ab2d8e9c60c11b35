/*
 * Puts a "no value" case in front of another type's converter. The constructor settles the
 * underlying type and its converter once; both conversions then use those stored ones and ignore
 * the member type passed in.
 */
#include "framework/blueprint/converters/NullableConverter.h"

#include "engine/core/Exceptions.h"
#include "framework/blueprint/converters/TypeConverterCache.h"

namespace Kelvane::Scripts::BlueprintFlow::TypeConversion {

namespace {
const Type& Underlying(const Type& type)
{
    if (type.Kind() != TypeKind::Nullable || type.ElementType() == nullptr) {
        throw Engine::ArgumentException("type is not a nullable type.");
    }
    return *type.ElementType();
}
} // namespace

// The converter is fetched once and kept, so replacing T's converter in the cache later does not
// reach this instance. The type is held by reference and must outlive it.
NullableConverter::NullableConverter(const Type& type, TypeConverterCache& cache)
    : nullableType(type), underlyingType(Underlying(type)), underlyingTypeConverter(cache.GetConverter(&underlyingType))
{
}

std::any NullableConverter::ConvertFromString(std::string_view text, const Type&) const
{
    // Tested before T's converter runs, so an empty cell for an optional string is no value, not
    // an empty text.
    if (text.empty()) {
        return {};
    }
    return nullableType.Ops().wrapNullable(underlyingTypeConverter->ConvertFromString(text, underlyingType));
}

std::string NullableConverter::ConvertToString(const std::any& value, const Type&) const
{
    return underlyingTypeConverter->ConvertToString(nullableType.Ops().unwrapNullable(value), underlyingType);
}

} // namespace Kelvane::Scripts::BlueprintFlow::TypeConversion
