/*
 * Maps each member type to the converter that reads and writes its cells. The constructor fills
 * the map with the basic types; GetConverter looks there first and otherwise chooses by the type's
 * kind, mostly registering what it makes for the next call. Converters for composite types get a
 * reference to this cache and come back to it for their parts, so the cache must outlive them.
 * Public methods take the lock, while the private helpers rely on their caller for it.
 */
#include "framework/blueprint/converters/TypeConverterCache.h"

#include "engine/core/Exceptions.h"
#include "framework/blueprint/converters/ArrayGenericConverter.h"
#include "framework/blueprint/converters/BooleanConverter.h"
#include "framework/blueprint/converters/ByteArrayConverter.h"
#include "framework/blueprint/converters/CharConverter.h"
#include "framework/blueprint/converters/DateConverter.h"
#include "framework/blueprint/converters/DateTimeOffsetConverter.h"
#include "framework/blueprint/converters/DecimalConverter.h"
#include "framework/blueprint/converters/DictionaryGenericConverter.h"
#include "framework/blueprint/converters/EnumConverter.h"
#include "framework/blueprint/converters/EnumerableConverter.h"
#include "framework/blueprint/converters/FloatingPointConverter.h"
#include "framework/blueprint/converters/GuidConverter.h"
#include "framework/blueprint/converters/IntegerConverter.h"
#include "framework/blueprint/converters/ListGenericConverter.h"
#include "framework/blueprint/converters/NullableConverter.h"
#include "framework/blueprint/converters/PairGenericConverter.h"
#include "framework/blueprint/converters/StringConverter.h"
#include "framework/blueprint/converters/Tuple3GenericConverter.h"
#include "framework/blueprint/converters/UriConverter.h"
#include "framework/blueprint/converters/VectorCellConverter.h"

namespace Kelvane::Scripts::BlueprintFlow::TypeConversion {

TypeConverterCache::TypeConverterCache()
{
    CreateDefaultConverters();
}

// Runs without the lock, which is fine only because the constructor calls it before another thread
// can see the cache.
void TypeConverterCache::CreateDefaultConverters()
{
    Register(TypeOf<bool>(), std::make_shared<BooleanConverter>());
    Register(TypeOf<uint8_t>(), std::make_shared<ByteConverter>());
    // Registered for the exact type, so a byte vector is found before GetConverter looks at its
    // kind and does not become a delimited list.
    Register(TypeOf<std::vector<uint8_t>>(),
             std::make_shared<ByteArrayConverter>(ByteArrayConverterOptions::Hexadecimal |
                                                  ByteArrayConverterOptions::HexInclude0x));
    Register(TypeOf<char32_t>(), std::make_shared<CharConverter>());
    Register(TypeOf<DateTime>(), std::make_shared<DateConverter>("o"));
    Register(TypeOf<DateTimeOffset>(), std::make_shared<DateTimeOffsetConverter>());
    Register(TypeOf<Decimal>(), std::make_shared<DecimalConverter>());
    Register(TypeOf<double>(), std::make_shared<DoubleConverter>());
    Register(TypeOf<float>(), std::make_shared<SingleConverter>());
    Register(TypeOf<Guid>(), std::make_shared<GuidConverter>());
    Register(TypeOf<int16_t>(), std::make_shared<Int16Converter>());
    Register(TypeOf<int32_t>(), std::make_shared<Int32Converter>());
    Register(TypeOf<int64_t>(), std::make_shared<Int64Converter>());
    Register(TypeOf<int8_t>(), std::make_shared<SByteConverter>());
    Register(TypeOf<std::string>(), std::make_shared<StringConverter>());
    Register(TypeOf<uint16_t>(), std::make_shared<UInt16Converter>());
    Register(TypeOf<uint32_t>(), std::make_shared<UInt32Converter>());
    Register(TypeOf<uint64_t>(), std::make_shared<UInt64Converter>());
    Register(TypeOf<Uri>(), std::make_shared<UriConverter>());
    // C++ spells a 64-bit integer two ways (long and long long); both read alike.
    Register(TypeOf<long long>(), std::make_shared<IntegerConverter<long long>>());
    // Where uint64_t is itself unsigned long long, this replaces the entry made above instead of
    // adding one, so the starting Count() depends on the platform.
    Register(TypeOf<unsigned long long>(), std::make_shared<IntegerConverter<unsigned long long>>());
}

// Takes no lock itself. Null means that the type has no entry, which GetConverter takes as the
// sign to choose by kind.
std::shared_ptr<ITypeConverter> TypeConverterCache::Lookup(const Type& type) const
{
    auto it = typeConverters.find(type.Id());
    return it == typeConverters.end() ? nullptr : it->second;
}

// Overwrites an earlier entry for the same type and returns the stored converter, so GetConverter
// can make, keep and return one in a single statement.
std::shared_ptr<ITypeConverter> TypeConverterCache::Register(const Type& type,
                                                             std::shared_ptr<ITypeConverter> converter)
{
    typeConverters[type.Id()] = std::move(converter);
    return Lookup(type);
}

std::shared_ptr<ITypeConverter> TypeConverterCache::GetConverter(const Type* type)
{
    if (type == nullptr) {
        throw Engine::ArgumentNullException("type");
    }
    std::lock_guard lock(mutex);
    // An exact registration wins over every rule below. The lock stays held while a converter is
    // made, so two threads asking for the same new type get the same instance.
    if (auto converter = Lookup(*type)) {
        return converter;
    }
    switch (type->Kind()) {
    case TypeKind::Enum:
        // Returned without registering it under this type, so replacing or removing the general
        // converter takes effect at the next call. An enumeration that already received its own
        // EnumConverter keeps that one, as its entry is found first.
        if (auto general = Lookup(TypeOf<EnumerationType>())) {
            return general;
        }
        return Register(*type, std::make_shared<EnumConverter>());
    case TypeKind::Nullable:
        // The constructor calls GetConverter again for the underlying type before Register runs,
        // so one request can add two entries.
        return Register(*type, std::make_shared<NullableConverter>(*type, *this));
    case TypeKind::Array:
        return Register(*type, std::make_shared<ArrayGenericConverter>(',', *this));
    case TypeKind::Dictionary:
        return Register(*type, std::make_shared<DictionaryGenericConverter>(',', ':', *this));
    case TypeKind::List:
        return Register(*type, std::make_shared<ListGenericConverter>(',', *this));
    case TypeKind::Vector2:
        return Register(*type, std::make_shared<Vector2CellConverter>(','));
    case TypeKind::Vector3:
        return Register(*type, std::make_shared<Vector3CellConverter>(','));
    case TypeKind::Pair:
        // Tuples split at ':' and lists at ',', so the two nest: a list of integer pairs reads
        // "1:2,3:4" as "1:2" and "3:4", then splits each at the colon.
        return Register(*type, std::make_shared<PairGenericConverter>(':', *this));
    case TypeKind::Tuple3:
        return Register(*type, std::make_shared<Tuple3GenericConverter>(':', *this));
    case TypeKind::Sequence: {
        // One instance is shared by all caches. As it is not registered, HasConverter stays false
        // for the type and the AddConverter overload that replaces all entries does not touch it.
        static const auto refusal = std::make_shared<EnumerableConverter>();
        return refusal;
    }
    default: {
        static const auto json = std::make_shared<DefaultTypeConverter>();
        return json;
    }
    }
}

void TypeConverterCache::AddConverter(const Type* type, std::shared_ptr<ITypeConverter> typeConverter)
{
    if (type == nullptr) {
        throw Engine::ArgumentNullException("type");
    }
    // A stored null would look like a missing entry to GetConverter while HasConverter reported
    // true, so it is refused before the map changes.
    if (!typeConverter) {
        throw Engine::ArgumentNullException("typeConverter");
    }
    std::lock_guard lock(mutex);
    Register(*type, std::move(typeConverter));
}

void TypeConverterCache::AddConverter(std::shared_ptr<ITypeConverter> typeConverter)
{
    if (!typeConverter) {
        throw Engine::ArgumentNullException("typeConverter");
    }
    std::lock_guard lock(mutex);
    // Only existing entries change, and all of them then share this one instance. A type first
    // requested later still gets its converter by kind.
    for (auto& entry : typeConverters) {
        entry.second = typeConverter;
    }
}

// Removing a default does not bring it back later: the next GetConverter chooses by kind alone. A
// type without an entry is no error, and callers still holding the converter keep it alive.
void TypeConverterCache::RemoveConverter(const Type* type)
{
    if (type == nullptr) {
        throw Engine::ArgumentNullException("type");
    }
    std::lock_guard lock(mutex);
    typeConverters.erase(type->Id());
}

bool TypeConverterCache::HasConverter(const Type& type) const
{
    std::lock_guard lock(mutex);
    return typeConverters.contains(type.Id());
}

// Grows through GetConverter as well as AddConverter, since converters made on first use are
// registered.
size_t TypeConverterCache::Count() const
{
    std::lock_guard lock(mutex);
    return typeConverters.size();
}

} // namespace Kelvane::Scripts::BlueprintFlow::TypeConversion
