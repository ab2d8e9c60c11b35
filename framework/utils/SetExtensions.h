#pragma once

#include "engine/core/Exceptions.h"
#include "framework/utils/Nullability.h"

#include <cstddef>
#include <iterator>
#include <memory>
#include <type_traits>
#include <unordered_set>

namespace Kelvane::Scripts::Utilities::Utils {

// Helpers over sets and plain sequences.
class SetExtensions {
public:
    SetExtensions() = delete;

    // Adds each item in order; items already present are left to the set to ignore.
    template <class S, class R> static void AddRange(S& set, const R& items)
    {
        for (const auto& item : items) {
            set.insert(item);
        }
    }

    // Removes each item in order; absent items are ignored.
    template <class S, class R> static void RemoveRange(S& set, const R& items)
    {
        for (const auto& item : items) {
            set.erase(item);
        }
    }

    // A new hash set holding the union of every sequence, read in argument order.
    template <class First, class... Rest> static auto MakeHashSet(const First& first, const Rest&... rest)
    {
        using T = std::remove_cvref_t<decltype(*std::begin(first))>;
        std::unordered_set<T> result;
        AddRange(result, first);
        (AddRange(result, rest), ...);
        return result;
    }

    // No sequences: an empty set of T.
    template <class T> static std::unordered_set<T> MakeHashSet() { return {}; }

    // The first element in the set's enumeration order (unspecified for a hash set); "No elements."
    // when the set is empty.
    template <class S> static const auto& First(const S& set)
    {
        if (std::begin(set) == std::end(set)) {
            throw Engine::InvalidOperationException("No elements.");
        }
        return *std::begin(set);
    }

    // The element at position `index` of the walk, or null when the index is negative or the sequence
    // is shorter.
    template <class R>
    static auto EnumerableElementAt(R& list, long long index) -> decltype(std::addressof(*std::begin(list)))
    {
        if (index < 0) {
            return nullptr;
        }
        long long position = 0;
        for (auto& element : list) {
            if (position++ == index) {
                return std::addressof(element);
            }
        }
        return nullptr;
    }

    // The position of the first element that is the very object `obj` (identity, not equality); for a
    // sequence of pointers, the first pointer to `obj`. -1 when there is none.
    template <class R, class T> static int EnumerableIndexOf(const R& list, const T& obj)
    {
        int position = 0;
        for (const auto& element : list) {
            if (SameObject(element, obj)) {
                return position;
            }
            ++position;
        }
        return -1;
    }

private:
    template <class E, class T> static bool SameObject(const E& element, const T& obj)
    {
        using V = std::remove_cvref_t<E>;
        if constexpr ((std::is_pointer_v<V> || Detail::IsSmartPointer<V>::value) && !std::is_same_v<V, T>) {
            return static_cast<const void*>(std::to_address(element)) == static_cast<const void*>(std::addressof(obj));
        } else {
            return static_cast<const void*>(std::addressof(element)) == static_cast<const void*>(std::addressof(obj));
        }
    }
};

} // namespace Kelvane::Scripts::Utilities::Utils
