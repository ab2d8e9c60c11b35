#pragma once

#include "engine/core/Exceptions.h"
#include "framework/utils/Nullability.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <type_traits>
#include <utility>

namespace Kelvane::Scripts::Utilities::Utils {

namespace Detail {
// A container's own add: push_back for sequences, insert for sets.
template <class C, class V> void AddTo(C& collection, V&& value)
{
    if constexpr (requires { collection.push_back(std::forward<V>(value)); }) {
        collection.push_back(std::forward<V>(value));
    } else {
        collection.insert(std::forward<V>(value));
    }
}

// A container's own contains: its lookup when it has one, otherwise a walk with ==.
template <class C, class V> bool Contains(const C& collection, const V& value)
{
    if constexpr (requires { collection.contains(value); }) {
        return collection.contains(value);
    } else {
        return std::find(std::begin(collection), std::end(collection), value) != std::end(collection);
    }
}
} // namespace Detail

// Helpers over general collections (anything with a size, an add and a contains).
class CollectionExtensions {
public:
    CollectionExtensions() = delete;

    // Adds `element` unless it is null (an empty pointer or optional) and says whether it did. A null
    // element never touches the collection. An optional element adds its value to a collection of values.
    // No duplicate check: a list receives every element in call order.
    template <class C, class E> static bool AddNotNull(C& collection, E&& element)
    {
        if (IsNull(element)) {
            return false;
        }
        using Value = typename C::value_type;
        if constexpr (Detail::IsOptional<std::remove_cvref_t<E>>::value && !std::is_constructible_v<Value, E&&>) {
            Detail::AddTo(collection, *std::forward<E>(element));
        } else {
            Detail::AddTo(collection, std::forward<E>(element));
        }
        return true;
    }

    // As above for a collection that may be missing: a null element returns false without looking at
    // the collection; any other element added to a missing collection is a null-reference error.
    template <class C, class E> static bool AddNotNull(C* collection, E&& element)
    {
        if (IsNull(element)) {
            return false;
        }
        if (collection == nullptr) {
            throw Engine::NullReferenceException("AddNotNull: the collection is missing");
        }
        return AddNotNull(*collection, std::forward<E>(element));
    }

    // Adds `item` unless the collection already contains it (the collection's own equality).
    template <class C, class V> static bool AddUnique(C& col, V&& item)
    {
        if (Detail::Contains(col, item)) {
            return false;
        }
        Detail::AddTo(col, std::forward<V>(item));
        return true;
    }

    // True when `source` contains every one of `values`; stops at the first miss.
    template <class C, class R> static bool ContainsAll(const C& source, const R& values)
    {
        for (const auto& value : values) {
            if (!Detail::Contains(source, value)) {
                return false;
            }
        }
        return true;
    }

    // True when `source` contains at least one of `values`; stops at the first hit.
    template <class C, class R> static bool ContainsAny(const C& source, const R& values)
    {
        for (const auto& value : values) {
            if (Detail::Contains(source, value)) {
                return true;
            }
        }
        return false;
    }

    // 0 <= index < count; a negative index is false without reading the count.
    template <class C> static bool HasIndex(const C& list, long long index)
    {
        if (index < 0) {
            return false;
        }
        return static_cast<size_t>(index) < std::size(list);
    }

    // The element at `index` in enumeration order, or `defaultVal` when there is none.
    template <class C, class V = std::remove_cvref_t<decltype(*std::begin(std::declval<const C&>()))>>
    static V IndexOrDefault(const C& list, long long index, V defaultVal = V{})
    {
        if (!HasIndex(list, index)) {
            return defaultVal;
        }
        return *std::next(std::begin(list), static_cast<std::ptrdiff_t>(index));
    }

    // Pads the list with default values until `index` exists, then overwrites the element there.
    // Later elements are not shifted. A negative index is an out-of-range error and changes nothing.
    template <class L, class V> static void InsertAtIndex(L& list, long long index, V&& val)
    {
        if (index < 0) {
            throw Engine::ArgumentOutOfRangeException("index", "Index was out of range. Must be non-negative.");
        }
        while (static_cast<size_t>(index) >= list.size()) {
            list.push_back(typename L::value_type{});
        }
        list[static_cast<size_t>(index)] = std::forward<V>(val);
    }
};

} // namespace Kelvane::Scripts::Utilities::Utils
