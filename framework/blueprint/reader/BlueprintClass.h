#pragma once

#include "framework/blueprint/reader/BlueprintReaderAttribute.h"
#include "framework/blueprint/reader/CsvHeaderKeyAttribute.h"
#include "framework/blueprint/reader/IGenericBlueprintReader.h"
#include "framework/blueprint/types/MemberInfo.h"
#include "framework/blueprint/types/TypeName.h"
#include "framework/blueprint/types/TypeOf.h"

#include <concepts>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

namespace Kelvane::Scripts::BlueprintFlow::BlueprintReader {

template <class T>
concept HasBlueprintReaderAttribute = requires
{
    {
        T::BlueprintReader
        } -> std::convertible_to<const BlueprintReaderAttribute&>;
};
template <class T>
concept HasCsvHeaderKeyAttribute = requires
{
    {
        T::CsvHeaderKey
        } -> std::convertible_to<const CsvHeaderKeyAttribute&>;
};

// The static metadata of a table or collection class, looked up by class: its names, its attributes,
// its own members (for a class that describes them) and, for a table class, a factory. Of<T>() makes
// the entry and remembers it, so that a table or collection can find the entry of its own concrete
// class from its dynamic type.
class BlueprintClass {
public:
    template <class T> static const BlueprintClass& Of()
    {
        static const BlueprintClass entry = Make<T>();
        static const bool remembered = (Remember(entry), true);
        (void)remembered;
        return entry;
    }

    // The entry of a class that Of() has seen, or null.
    static const BlueprintClass* Find(std::type_index type);
    // As Find; a class never seen is an invalid-operation error naming it.
    static const BlueprintClass& Require(const std::type_info& type);

    std::type_index Type() const { return type; }
    // Namespace-qualified, e.g. "BlueprintLocal.DailyRewardDataBlueprint".
    const std::string& FullName() const { return fullName; }
    // The last part of the full name, e.g. "DailyRewardDataBlueprint".
    const std::string& Name() const { return name; }
    const BlueprintReaderAttribute* ReaderAttribute() const { return readerAttribute ? &*readerAttribute : nullptr; }
    const CsvHeaderKeyAttribute* HeaderKeyAttribute() const { return headerKey ? &*headerKey : nullptr; }
    // The class's own members when it describes them (a parameter sheet), else null.
    const std::vector<TypeConversion::MemberInfo>* Members() const { return members ? &members() : nullptr; }
    // True for a concrete, default-constructible table class.
    bool CanCreate() const { return static_cast<bool>(create); }
    std::shared_ptr<IGenericBlueprintReader> Create() const { return create(); }

private:
    explicit BlueprintClass(std::type_index type) : type(type) {}

    template <class T> static BlueprintClass Make()
    {
        BlueprintClass entry{std::type_index(typeid(T))};
        entry.fullName = TypeConversion::TypeNameOf<T>();
        entry.name = TypeConversion::SimpleTypeName(entry.fullName);
        if constexpr (HasBlueprintReaderAttribute<T>) {
            entry.readerAttribute = T::BlueprintReader;
        }
        if constexpr (HasCsvHeaderKeyAttribute<T>) {
            entry.headerKey = T::CsvHeaderKey;
        }
        if constexpr (TypeConversion::DescribedRecord<T>) {
            entry.members = &TypeConversion::MembersOf<T>;
        }
        if constexpr (std::derived_from<T, IGenericBlueprintReader> && !std::is_abstract_v<T> &&
                      std::is_default_constructible_v<T>) {
            entry.create = [] { return std::shared_ptr<IGenericBlueprintReader>(std::make_shared<T>()); };
        }
        return entry;
    }

    static void Remember(const BlueprintClass& entry);

    std::type_index type;
    std::string fullName;
    std::string name;
    std::optional<BlueprintReaderAttribute> readerAttribute;
    std::optional<CsvHeaderKeyAttribute> headerKey;
    const std::vector<TypeConversion::MemberInfo>& (*members)() = nullptr;
    std::function<std::shared_ptr<IGenericBlueprintReader>()> create;
};

} // namespace Kelvane::Scripts::BlueprintFlow::BlueprintReader

// Member lists are built by RecordMembers, which in turn registers nested collection classes here; it
// is included after this class so that either header may come first.
#include "framework/blueprint/types/RecordMembers.h"
