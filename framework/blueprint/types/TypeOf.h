/*
 * Builds one runtime description per C++ type on first use, so that code holding values as
 * std::any can convert them without naming the type. TypeOf keeps what MakeType returns; MakeType
 * picks the kind through a chain of compile-time tests and fills in the operations that fit it,
 * calling TypeOf again for element, key, value and part types. An empty std::any stands for an
 * absent value, while a filled one has to hold exactly the expected C++ type, since std::any_cast
 * otherwise throws std::bad_any_cast.
 */
#pragma once

#include "framework/blueprint/types/EnumText.h"
#include "framework/blueprint/types/JsonValue.h"
#include "framework/blueprint/types/Type.h"
#include "framework/blueprint/types/TypeName.h"
#include "framework/blueprint/types/TypeTraits.h"

#include <any>
#include <string>
#include <tuple>
#include <typeinfo>
#include <utility>
#include <vector>

namespace Kelvane::Scripts::BlueprintFlow::TypeConversion {

// The name of T in messages: "Boolean", "Byte", "SByte", "Char", "Int16", "UInt16", "Int32",
// "UInt32", "Int64", "UInt64", "Single", "Double", "Decimal", "String", "DateTime",
// "DateTimeOffset", "Guid", "Uri" and "Byte[]" for the value types with converters of their own;
// "Nullable<T>", "T[N]", "List<T>", "Dictionary<K,V>", "Tuple<A,B>", "Tuple<A,B,C>" for the
// standard wrappers; T itself for a shared pointer to T; otherwise the C++ name with namespaces joined
// by '.' (so a class declared in namespace BlueprintLocal is "BlueprintLocal.ClassName").
template <class T> std::string TypeNameOf()
{
    // The first matching branch wins, so exact types come before general ones. uint8_t is also an
    // Integer and would be named "UInt8" there, and std::vector<uint8_t> is also a Vector and
    // would become "List<Byte>".
    if constexpr (std::is_same_v<T, bool>) {
        return "Boolean";
    } else if constexpr (std::is_same_v<T, uint8_t>) {
        return "Byte";
    } else if constexpr (std::is_same_v<T, int8_t>) {
        return "SByte";
    } else if constexpr (std::is_same_v<T, char32_t>) {
        return "Char";
    } else if constexpr (Traits::Integer<T>) {
        // The width is the size in bytes times eight: int16_t is signed with size 2, which gives
        // "Int16".
        return std::string(std::is_signed_v<T> ? "Int" : "UInt") + std::to_string(sizeof(T) * 8);
    } else if constexpr (std::is_same_v<T, float>) {
        return "Single";
    } else if constexpr (std::is_same_v<T, double>) {
        return "Double";
    } else if constexpr (std::is_same_v<T, Decimal>) {
        return "Decimal";
    } else if constexpr (std::is_same_v<T, std::string>) {
        return "String";
    } else if constexpr (std::is_same_v<T, DateTime>) {
        return "DateTime";
    } else if constexpr (std::is_same_v<T, DateTimeOffset>) {
        return "DateTimeOffset";
    } else if constexpr (std::is_same_v<T, Guid>) {
        return "Guid";
    } else if constexpr (std::is_same_v<T, Uri>) {
        return "Uri";
    } else if constexpr (std::is_same_v<T, std::vector<uint8_t>>) {
        return "Byte[]";
    } else if constexpr (Traits::Optional<T>::value) {
        // Inner types are named by recursion, so std::optional<std::array<float, 3>> gives
        // "Nullable<Single[3]>".
        return "Nullable<" + TypeNameOf<typename Traits::Optional<T>::Inner>() + ">";
    } else if constexpr (Traits::Array<T>::value) {
        return TypeNameOf<typename Traits::Array<T>::Element>() + "[" + std::to_string(Traits::Array<T>::Length) + "]";
    } else if constexpr (Traits::Vector<T>::value) {
        return "List<" + TypeNameOf<typename Traits::Vector<T>::Element>() + ">";
    } else if constexpr (Traits::Map<T>::value) {
        return "Dictionary<" + TypeNameOf<typename Traits::Map<T>::Key>() + "," +
               TypeNameOf<typename Traits::Map<T>::Value>() + ">";
    } else if constexpr (Traits::Pair<T>::value) {
        return "Tuple<" + TypeNameOf<typename Traits::Pair<T>::First>() + "," +
               TypeNameOf<typename Traits::Pair<T>::Second>() + ">";
    } else if constexpr (Traits::Tuple3<T>::value) {
        return "Tuple<" + TypeNameOf<std::tuple_element_t<0, T>>() + "," + TypeNameOf<std::tuple_element_t<1, T>>() +
               "," + TypeNameOf<std::tuple_element_t<2, T>>() + ">";
    } else if constexpr (Traits::SmartPointer<T>::value) {
        return TypeNameOf<typename Traits::SmartPointer<T>::Element>();
    } else {
        return DottedTypeName(typeid(T));
    }
}

namespace TypeDetail {

// An element value for a container: no value stands for the element type's default.
template <class U> U Take(std::any&& value)
{
    // Absence has to be handled before the cast, because std::any_cast throws on an empty
    // std::any.
    if (!value.has_value()) {
        return U{};
    }
    return std::any_cast<U>(std::move(value));
}

// Builds the tuple by passing the part at each position through Take. parts[I] is not
// range-checked, so parts needs at least as many entries as the tuple has elements. For
// std::tuple<int, float>, an empty first part gives 0.
template <class Tuple, size_t... I> std::any MakeTuple(std::vector<std::any>&& parts, std::index_sequence<I...>)
{
    return std::any(Tuple{Take<std::tuple_element_t<I, Tuple>>(std::move(parts[I]))...});
}

// Lists (std::vector<U>) and fixed-length arrays (std::array<U, N>) of U.
template <class T, class U> void SequenceOps(Type::Info& info)
{
    // Keeping a pointer is enough because TypeOf returns a reference to a static object.
    info.element = &TypeOf<U>();
    info.ops.makeSequence = [](std::vector<std::any>&& elements) -> std::any {
        T container{};
        if constexpr (Traits::Array<T>::value) {
            // An array's length is fixed by its type: spare elements are ignored and missing ones
            // keep their default. Elements {5, 7} put into std::array<int, 3> give {5, 7, 0}.
            for (size_t i = 0; i < container.size() && i < elements.size(); ++i) {
                container[i] = Take<U>(std::move(elements[i]));
            }
        } else {
            container.reserve(elements.size());
            for (auto& element : elements) {
                container.push_back(Take<U>(std::move(element)));
            }
        }
        return std::any(std::move(container));
    };
    // An absent sequence and an empty one both give no elements, so this result cannot tell them
    // apart.
    info.ops.sequenceElements = [](const std::any& value) {
        std::vector<std::any> elements;
        if (value.has_value()) {
            for (const auto& element : std::any_cast<const T&>(value)) {
                // The explicit U makes each std::any hold exactly the type that Take casts to when
                // a sequence is built again.
                elements.emplace_back(U(element));
            }
        }
        return elements;
    };
}

// Fills the description in two steps: first the name, absence flag and JSON operations that each
// type gets, then the kind and its special operations. The order of the branches matters where a
// type passes several tests. The lambdas capture nothing; the type is baked into them through T.
template <class T> Type MakeType()
{
    Type::Info info;
    info.id = typeid(T);
    info.fullName = TypeNameOf<T>();
    info.canBeAbsent = CanBeAbsent<T>();
    TypeOps& ops = info.ops;
    ops.fromJson = [](const nlohmann::json& j) -> std::any {
        // Null becomes an empty std::any only for types that can be absent; for the others it goes
        // to JsonRead like any other input.
        if (j.is_null() && CanBeAbsent<T>()) {
            return {};
        }
        return std::any(JsonRead<T>(j));
    };
    ops.toJson = [](const std::any& value) -> nlohmann::json {
        if (!value.has_value()) {
            return nullptr;
        }
        return JsonWrite<T>(std::any_cast<const T&>(value));
    };

    if constexpr (std::is_enum_v<T>) {
        info.kind = TypeKind::Enum;
        ops.parseEnum = [](std::string_view text, std::any& value) {
            // Parsing into a local leaves the caller's value untouched when the text is not
            // accepted.
            T parsed{};
            if (!ParseEnumText(text, parsed)) {
                return false;
            }
            value = parsed;
            return true;
        };
        // There is no check for absence here, so the value must be filled.
        ops.formatEnum = [](const std::any& value) { return FormatEnumText(std::any_cast<T>(value)); };
    } else if constexpr (Traits::Optional<T>::value) {
        using U = typename Traits::Optional<T>::Inner;
        info.kind = TypeKind::Nullable;
        info.element = &TypeOf<U>();
        // An absent value stays an empty std::any instead of becoming one that holds an empty
        // optional. A U of 5 becomes an optional holding 5.
        ops.wrapNullable = [](std::any&& value) -> std::any {
            if (!value.has_value()) {
                return {};
            }
            return std::any(T(std::any_cast<U>(std::move(value))));
        };
        ops.unwrapNullable = [](const std::any& value) -> std::any {
            if (!value.has_value()) {
                return {};
            }
            const T& optional = std::any_cast<const T&>(value);
            // An empty optional comes back as an empty std::any, the same result as for an absent
            // value above.
            return optional ? std::any(*optional) : std::any();
        };
    } else if constexpr (Traits::Array<T>::value) {
        info.kind = TypeKind::Array;
        info.fixedLength = Traits::Array<T>::Length;
        SequenceOps<T, typename Traits::Array<T>::Element>(info);
    } else if constexpr (Traits::Vector<T>::value && !Traits::PlainValue<T>) {
        // std::vector<uint8_t> does not get here, because it counts as a PlainValue and is treated
        // as a single value.
        info.kind = TypeKind::List;
        SequenceOps<T, typename Traits::Vector<T>::Element>(info);
    } else if constexpr (Traits::Map<T>::value) {
        using K = typename Traits::Map<T>::Key;
        using V = typename Traits::Map<T>::Value;
        info.kind = TypeKind::Dictionary;
        info.key = &TypeOf<K>();
        info.value = &TypeOf<V>();
        // A dictionary is built in steps: this gives an empty map, which dictionaryAdd then fills
        // in place.
        ops.newDictionary = []() -> std::any { return std::any(T{}); };
        ops.dictionaryAdd = [](std::any& dictionary, std::any&& key, std::any&& value) {
            // Casting to a reference changes the map inside the std::any, not a copy of it.
            // emplace keeps the first value stored for a key, so adding the same key twice returns
            // true and then false.
            T& map = std::any_cast<T&>(dictionary);
            return map.emplace(Take<K>(std::move(key)), Take<V>(std::move(value))).second;
        };
        ops.dictionaryEntries = [](const std::any& value) {
            std::vector<std::pair<std::any, std::any>> entries;
            if (value.has_value()) {
                for (const auto& [k, v] : std::any_cast<const T&>(value)) {
                    // Map keys are const when iterated; K(k) and V(v) copy them into values of the
                    // plain types.
                    entries.emplace_back(std::any(K(k)), std::any(V(v)));
                }
            }
            return entries;
        };
    } else if constexpr (std::is_same_v<T, Engine::Vector2> || std::is_same_v<T, Engine::Vector3>) {
        info.kind = std::is_same_v<T, Engine::Vector2> ? TypeKind::Vector2 : TypeKind::Vector3;
        // Reads two or three floats from the pointer without a length check, so the caller must
        // supply as many as the vector has components.
        ops.makeVector = [](const float* c) -> std::any {
            if constexpr (std::is_same_v<T, Engine::Vector2>) {
                return std::any(Engine::Vector2{c[0], c[1]});
            } else {
                return std::any(Engine::Vector3{c[0], c[1], c[2]});
            }
        };
    } else if constexpr (Traits::Pair<T>::value || Traits::Tuple3<T>::value) {
        // std::tuple_size_v and std::apply also work on std::pair, which lets pairs and tuples
        // share this branch.
        constexpr size_t count = std::tuple_size_v<T>;
        info.kind = count == 2 ? TypeKind::Pair : TypeKind::Tuple3;
        // The fold runs from left to right, so parts[0] describes the first element, the same
        // order that makeTuple and tupleParts use.
        [&]<size_t... I>(std::index_sequence<I...>)
        {
            (info.parts.push_back(&TypeOf<std::remove_cv_t<std::tuple_element_t<I, T>>>()), ...);
        }
        (std::make_index_sequence<count>{});
        ops.makeTuple = [](std::vector<std::any>&& parts) {
            return MakeTuple<T>(std::move(parts), std::make_index_sequence<std::tuple_size_v<T>>{});
        };
        ops.tupleParts = [](const std::any& value) {
            std::vector<std::any> parts;
            if (value.has_value()) {
                std::apply([&](const auto&... p) { (parts.emplace_back(p), ...); }, std::any_cast<const T&>(value));
            }
            return parts;
        };
    } else if constexpr (Traits::PlainValue<T>) {
        // This test has to precede the Range test below, which std::string and
        // std::vector<uint8_t> would also pass.
        info.kind = TypeKind::Plain;
    } else if constexpr (DescribedRecord<T>) {
        info.kind = TypeKind::Record;
        // The members are looked up only when asked for, not while this description is being
        // built. A record with a member of its own type would otherwise re-enter the
        // initialisation of its own static in TypeOf.
        ops.members = []() -> const std::vector<MemberInfo>& { return MembersOf<T>(); };
    } else if constexpr (Traits::Range<T> || Traits::Adapter<T>::value) {
        // Ranges and adapters not matched above, such as std::set or std::queue, get a kind but no
        // element description or sequence operations.
        info.kind = TypeKind::Sequence;
    } else {
        info.kind = TypeKind::Other;
    }
    return Type(std::move(info));
}

} // namespace TypeDetail

// The function-local static is built once, on the first call, and its address then stays the same.
// Descriptions can therefore point to each other without owning anything.
template <class T> const Type& TypeOf()
{
    // A const or reference form would be a separate instantiation with its own static, giving one
    // type two descriptions.
    static_assert(std::is_same_v<T, std::remove_cvref_t<T>>, "TypeOf takes a plain (unqualified) type");
    static const Type type = TypeDetail::MakeType<T>();
    return type;
}

} // namespace Kelvane::Scripts::BlueprintFlow::TypeConversion
