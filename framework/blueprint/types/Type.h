#pragma once

#include <nlohmann/json_fwd.hpp>

#include <any>
#include <cstddef>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

namespace Kelvane::Scripts::BlueprintFlow::TypeConversion {

class MemberInfo;

// What a member's declared type is, as far as picking its cell converter goes.
enum class TypeKind {
    Plain,      // numbers, bool, char, text and the other value types with a converter of their own
    Enum,       // an enumeration
    Nullable,   // std::optional<T>
    Array,      // std::array<T, N>
    Dictionary, // std::map<K, V>, std::unordered_map<K, V>
    List,       // std::vector<T>
    Vector2,    // Engine::Vector2
    Vector3,    // Engine::Vector3
    Pair,       // std::pair<A, B>, std::tuple<A, B>
    Tuple3,     // std::tuple<A, B, C>
    Sequence,   // any other container (sets, queues, linked lists and the like)
    Record,     // a type that describes its members (static Describe)
    Other,      // everything else: read as JSON
};

// Type-erased operations on the values of one type. Values travel as std::any holding exactly the
// type; an empty std::any is "no value" and stands for the type's empty state. Entries that do not
// apply to a type's kind are null.
struct TypeOps {
    // The value read from JSON; throws on a JSON value of the wrong form.
    std::any (*fromJson)(const nlohmann::json&) = nullptr;
    // The value written as JSON; no value is JSON null.
    nlohmann::json (*toJson)(const std::any&) = nullptr;

    // List and Array: a container of the given elements; an empty element is a default element.
    std::any (*makeSequence)(std::vector<std::any>&&) = nullptr;
    std::vector<std::any> (*sequenceElements)(const std::any&) = nullptr;

    // Dictionary: a new empty map; an add that returns false found the key already present.
    std::any (*newDictionary)() = nullptr;
    bool (*dictionaryAdd)(std::any& dictionary, std::any&& key, std::any&& value) = nullptr;
    std::vector<std::pair<std::any, std::any>> (*dictionaryEntries)(const std::any&) = nullptr;

    // Pair and Tuple3.
    std::any (*makeTuple)(std::vector<std::any>&&) = nullptr;
    std::vector<std::any> (*tupleParts)(const std::any&) = nullptr;

    // Nullable: wrap a value of the underlying type, and take it out again (no value when empty).
    std::any (*wrapNullable)(std::any&&) = nullptr;
    std::any (*unwrapNullable)(const std::any&) = nullptr;

    // Vector2 and Vector3: a vector from its components.
    std::any (*makeVector)(const float* components) = nullptr;

    // Enum: a member name, a number, or names and numbers joined by ',' (their values or'ed together).
    bool (*parseEnum)(std::string_view text, std::any& value) = nullptr;
    // The member's name, or its number when it has none.
    std::string (*formatEnum)(const std::any&) = nullptr;

    // Record: the described members, in member-list order.
    const std::vector<MemberInfo>& (*members)() = nullptr;
};

// The run-time description of a C++ type: its identity, the name used in messages, its kind and
// the type-erased operations the converters need. One instance per type, made by TypeOf<T>().
class Type {
public:
    struct Info {
        std::type_index id = typeid(void);
        std::string fullName;
        TypeKind kind = TypeKind::Other;
        bool canBeAbsent = false;
        const Type* element = nullptr;
        const Type* key = nullptr;
        const Type* value = nullptr;
        std::vector<const Type*> parts;
        size_t fixedLength = 0;
        TypeOps ops;
    };

    explicit Type(Info info) : info(std::move(info)) {}
    Type(const Type&) = delete;
    Type& operator=(const Type&) = delete;

    const std::type_index& Id() const { return info.id; }
    // The namespace-qualified name shown in messages, e.g. "Int32", "List<Single>", "GameData.CellData".
    const std::string& FullName() const { return info.fullName; }
    TypeKind Kind() const { return info.kind; }
    // True when "no value" is an ordinary state of the type (texts, containers, records, pointers,
    // optionals); false for numbers, bool, char, enumerations and other structures.
    bool CanBeAbsent() const { return info.canBeAbsent; }
    // The underlying type of a Nullable, the element type of an Array or List.
    const Type* ElementType() const { return info.element; }
    const Type* KeyType() const { return info.key; }
    const Type* ValueType() const { return info.value; }
    // The part types of a Pair or Tuple3.
    const std::vector<const Type*>& PartTypes() const { return info.parts; }
    // The element count of an Array.
    size_t FixedLength() const { return info.fixedLength; }
    const TypeOps& Ops() const { return info.ops; }

    bool operator==(const Type& other) const { return info.id == other.info.id; }

private:
    Info info;
};

// The description of T (defined in TypeOf.h).
template <class T> const Type& TypeOf();

} // namespace Kelvane::Scripts::BlueprintFlow::TypeConversion
