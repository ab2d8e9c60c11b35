#pragma once

#include "framework/blueprint/converters/ITypeConverter.h"
#include "framework/blueprint/types/TypeOf.h"

#include <memory>
#include <mutex>
#include <typeindex>
#include <unordered_map>

namespace Kelvane::Scripts::BlueprintFlow::TypeConversion {

// The marker type for "every enumeration": a converter added for it serves every enumeration type
// that has no converter of its own.
struct EnumerationType {};

// Picks, makes and keeps the converter of each member type. One cache serves a whole run and every
// table read, on any thread: lookups and registrations happen under one lock that the same thread may
// take again (making a nullable type's converter looks up its underlying type's converter).
//
// Number texts never depend on the process locale here (every converter parses and formats in the
// fixed invariant form), so making the cache changes no process-wide setting.
class TypeConverterCache {
public:
    // Starts with the default converters (CreateDefaultConverters).
    TypeConverterCache();

    // The converter for a type, made and registered on first use when the type's kind calls for it
    // (enumerations, nullables, arrays, dictionaries, lists, vectors, tuples). Other sequences get the
    // refusing converter and every other type the JSON fallback; those two are not registered.
    // A missing type is an argument-null error naming "type".
    std::shared_ptr<ITypeConverter> GetConverter(const Type* type);
    template <class T> std::shared_ptr<ITypeConverter> GetConverter() { return GetConverter(&TypeOf<T>()); }

    // Registers or replaces the converter of a type; a missing type or converter is an argument-null
    // error naming "type" or "typeConverter".
    void AddConverter(const Type* type, std::shared_ptr<ITypeConverter> typeConverter);
    template <class T> void AddConverter(std::shared_ptr<ITypeConverter> typeConverter)
    {
        AddConverter(&TypeOf<T>(), std::move(typeConverter));
    }
    // Registers the converter under every type the cache already holds.
    void AddConverter(std::shared_ptr<ITypeConverter> typeConverter);

    void RemoveConverter(const Type* type);
    template <class T> void RemoveConverter() { RemoveConverter(&TypeOf<T>()); }

    // Whether a converter is registered for exactly this type, and how many registrations there are.
    bool HasConverter(const Type& type) const;
    size_t Count() const;

private:
    void CreateDefaultConverters();
    std::shared_ptr<ITypeConverter> Lookup(const Type& type) const;
    std::shared_ptr<ITypeConverter> Register(const Type& type, std::shared_ptr<ITypeConverter> converter);

    mutable std::recursive_mutex mutex;
    std::unordered_map<std::type_index, std::shared_ptr<ITypeConverter>> typeConverters;
};

} // namespace Kelvane::Scripts::BlueprintFlow::TypeConversion
