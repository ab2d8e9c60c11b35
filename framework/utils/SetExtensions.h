#pragma once

#include "engine/core/Exceptions.h"
#include "framework/utils/LazySequence.h"
#include "framework/utils/Nullability.h"
#include "framework/utils/SequenceAlgorithms.h"

#include <cstddef>
#include <iterator>
#include <memory>
#include <optional>
#include <type_traits>
#include <unordered_set>
#include <utility>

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

    // Lazily: the input without each element that equals (==) the input element just before it:
    // a, a, b, b, a gives a, b, a. The first element always comes, and so does every element after a null.
    template <class R> static auto IgnoreRepeats(R&& list)
    {
        using Input = Detail::CapturedInput<R>;
        using Element = Detail::ElementOf<std::remove_pointer_t<std::remove_cvref_t<R>>>;
        struct Cursor {
            Detail::InputWalk<Input> walk;
            std::optional<Element> previous;
            bool MoveNext()
            {
                while (walk.Advance()) {
                    const auto& element = walk.Current();
                    bool repeat = previous && !IsNull(*previous) && element == *previous;
                    previous = element;
                    if (!repeat) {
                        return true;
                    }
                }
                return false;
            }
            decltype(auto) Current() const { return walk.Current(); }
        };
        return MakeLazySequence(
            [input = Input(std::forward<R>(list))] { return Cursor{Detail::InputWalk<Input>(input)}; });
    }

    // Lazily: for each keyed group in order (a pair of key and elements, as a map of lists holds them), its
    // first k elements, k being `getCountAllowed` (the group's first element), called once per group
    // before any of its elements comes. k <= 0 skips the group; an empty group is an invalid-operation
    // error. Ending the walk closes the group being read before the sequence of groups.
    template <class R, class F> static auto LimitGroups(R&& groups, F getCountAllowed)
    {
        using Input = Detail::CapturedInput<R>;
        using GroupRef = decltype(std::declval<const Detail::InputWalk<Input>&>().Current());
        // A group read by reference is read where it lives; one produced as a value is held while it is read.
        using Held = std::conditional_t<std::is_reference_v<GroupRef>, std::remove_reference_t<GroupRef>*,
                                        std::remove_cvref_t<GroupRef>>;
        using Elements = decltype((std::declval<std::remove_reference_t<GroupRef>&>().second));
        using ElementIterator = decltype(std::begin(std::declval<Elements>()));
        using ElementSentinel = decltype(std::end(std::declval<Elements>()));
        struct Cursor {
            Detail::InputWalk<Input> groupWalk; // declared first: destroyed after the group being read
            const F* getCountAllowed;
            std::optional<Held> group;
            std::optional<ElementIterator> element;
            std::optional<ElementSentinel> elementsEnd;
            long long allowed = 0;
            long long produced = 0;
            bool MoveNext()
            {
                if (element && produced < allowed && ++*element != *elementsEnd) {
                    ++produced;
                    return true;
                }
                while (true) {
                    element.reset();
                    elementsEnd.reset();
                    group.reset();
                    if (!groupWalk.Advance()) {
                        return false;
                    }
                    if constexpr (std::is_pointer_v<Held>) {
                        group.emplace(std::addressof(groupWalk.Current()));
                    } else {
                        group.emplace(groupWalk.Current());
                    }
                    auto& elements = GroupElements();
                    element.emplace(std::begin(elements));
                    elementsEnd.emplace(std::end(elements));
                    if (*element == *elementsEnd) {
                        throw Engine::InvalidOperationException("LimitGroups: a group holds no elements");
                    }
                    allowed = static_cast<long long>(InvokeCallback(*getCountAllowed, **element));
                    if (allowed > 0) {
                        produced = 1;
                        return true;
                    }
                }
            }
            decltype(auto) Current() const { return **element; }

        private:
            auto& GroupElements()
            {
                if constexpr (std::is_pointer_v<Held>) {
                    return (*group)->second;
                } else {
                    return group->second;
                }
            }
        };
        return MakeLazySequence([input = Input(std::forward<R>(groups)), getCountAllowed = std::move(getCountAllowed)] {
            return Cursor{Detail::InputWalk<Input>(input), &getCountAllowed};
        });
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
