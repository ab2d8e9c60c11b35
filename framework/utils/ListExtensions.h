#pragma once

#include "engine/core/Exceptions.h"
#include "framework/utils/CollectionExtensions.h"
#include "framework/utils/ElementOrder.h"
#include "framework/utils/LazySequence.h"
#include "framework/utils/Nullability.h"
#include "framework/utils/SequenceAlgorithms.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <memory>
#include <optional>
#include <random>
#include <ranges>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

namespace Kelvane::Scripts::Utilities::Utils {

namespace Detail {
// An element's own clone: the element's Clone() when it has one (through the pointer for a pointer-like
// element, where a null element is a null-reference error), a copy for a plain value.
template <class T> T CloneOf(const T& element)
{
    if constexpr (NullableElement<T> && !IsOptional<T>::value) {
        if (IsNull(element)) {
            throw Engine::NullReferenceException("Clone: a null element cannot be cloned");
        }
        return T(element->Clone());
    } else if constexpr (requires { element.Clone(); }) {
        return element.Clone();
    } else {
        return element;
    }
}

// The run-time type of an element: of the object a pointer-like element refers to (a null element is a
// null-reference error), otherwise of the value itself.
template <class T> std::type_index RunTimeTypeOf(const T& element)
{
    if constexpr (NullableElement<T>) {
        if (IsNull(element)) {
            throw Engine::NullReferenceException("Types: a null element has no type");
        }
        return std::type_index(typeid(*element));
    } else {
        return std::type_index(typeid(element));
    }
}

template <class T, class E> auto AsType(const E& element)
{
    if constexpr (IsSmartPointer<E>::value && requires { std::dynamic_pointer_cast<T>(element); }) {
        return std::dynamic_pointer_cast<T>(element);
    } else {
        using Pointee = std::remove_reference_t<decltype(*element)>;
        return dynamic_cast<std::conditional_t<std::is_const_v<Pointee>, const T, T>*>(std::to_address(element));
    }
}
} // namespace Detail

// Helpers over indexable lists (std::vector, std::deque, arrays), plain sequences and maps: guarded adds,
// searches, safe reads, arg-min and arg-max, the median, splitting, pairwise walks and clones.
class ListExtensions {
public:
    ListExtensions() = delete;

    // --- Adds and replacements ---

    // Adds `val` unless it is null; the container's answer is not used.
    template <class S, class V> static void AddNonNull(S& set, V&& val)
    {
        CollectionExtensions::AddNotNull(set, std::forward<V>(val));
    }

    // Adds the pair unless `key` is null; a key already present is the map's duplicate-key error.
    template <class M, class K, class V> static void AddNonNullKey(M& dict, K&& key, V&& val)
    {
        if (IsNull(key)) {
            return;
        }
        if (!dict.try_emplace(std::forward<K>(key), std::forward<V>(val)).second) {
            throw Engine::ArgumentException("An item with the same key has already been added.");
        }
    }

    // Appends `entry` unless the list contains it (==); says whether it did.
    template <class L, class V> static bool AddOnce(L& list, V&& entry)
    {
        return CollectionExtensions::AddUnique(list, std::forward<V>(entry));
    }

    // Overwrites the first element that satisfies `matcher`, or appends `item` when none does.
    template <class L, class V, class F> static void AddOrReplace(L& list, V&& item, F matcher)
    {
        auto found = FindFirst(list, matcher);
        if (found == std::end(list)) {
            list.push_back(std::forward<V>(item));
        } else {
            *found = std::forward<V>(item);
        }
    }

    // Removes the first element that satisfies `matcher`; false when none does.
    template <class L, class F> static bool RemoveFirst(L& list, F matcher)
    {
        auto found = FindFirst(list, matcher);
        if (found == std::end(list)) {
            return false;
        }
        list.erase(found);
        return true;
    }

    // The first element that satisfies `match`, when there is one and it is not null; otherwise the
    // result of `create`, appended to the list (after `create` has returned).
    template <class L, class F, class C> static auto& GetOrAdd(L& list, F match, C create)
    {
        auto found = FindFirst(list, match);
        if (found != std::end(list) && !IsNull(*found)) {
            return *found;
        }
        list.push_back(InvokeCallback(create));
        return list.back();
    }

    // As above, appending a new instance of the element type (a new object for a smart pointer).
    template <class L, class F> static auto& GetOrAdd(L& list, F match)
    {
        return GetOrAdd(list, std::move(match), [] { return Detail::NewInstance<typename L::value_type>(); });
    }

    // --- Searches and reads ---

    // The position of the first element for which `func` is true; -1 when there is none.
    template <class L, class F> static int FirstIndex(const L& list, F func) { return IndexOf(list, std::move(func)); }

    // The same over any sequence.
    template <class R, class F> static int IndexOf(const R& list, F test)
    {
        int position = 0;
        for (const auto& element : list) {
            if (InvokeCallback(test, element)) {
                return position;
            }
            ++position;
        }
        return -1;
    }

    // The first element whose run-time type is T or derives from it, as a T pointer (a shared pointer
    // for a list of shared pointers); null when there is none. Null elements never match.
    template <class T, class L> static auto FirstOfTypeOrDefault(const L& list)
    {
        using Result = decltype(Detail::AsType<T>(*std::begin(list)));
        for (const auto& element : list) {
            if (!IsNull(element)) {
                if (auto cast = Detail::AsType<T>(element)) {
                    return cast;
                }
            }
        }
        return Result{};
    }

    // The element at `index` when 0 <= index < count, otherwise the default value.
    template <class L> static auto GetAtIndexOrDefault(const L& list, long long index)
    {
        return CollectionExtensions::IndexOrDefault(list, index);
    }

    // The map's value for `key` when the key is not null and present, otherwise the default value; a
    // null key is never passed to the map.
    template <class M, class K> static typename M::mapped_type GetOrDefault(const M& dictionary, const K& key)
    {
        if (IsNull(key)) {
            return {};
        }
        auto found = dictionary.find(key);
        return found == dictionary.end() ? typename M::mapped_type{} : found->second;
    }

    // The element at a position drawn uniformly from [0, count) with `random` (a standard random bit
    // generator); an empty list is an out-of-range error.
    template <class L, std::uniform_random_bit_generator G> static auto& Random(L& list, G& random)
    {
        std::size_t count = std::size(list);
        if (count == 0) {
            throw Engine::ArgumentOutOfRangeException("index", "Random: the list is empty");
        }
        std::uniform_int_distribution<std::size_t> position(0, count - 1);
        return *std::next(std::begin(list), static_cast<std::ptrdiff_t>(position(random)));
    }

    // The count of a sized container, otherwise the number of elements found by walking the sequence.
    template <class R> static int Count(R&& source)
    {
        if constexpr (std::ranges::sized_range<R>) {
            return static_cast<int>(std::ranges::size(source));
        } else {
            int count = 0;
            for (auto it = std::ranges::begin(source); it != std::ranges::end(source); ++it) {
                ++count;
            }
            return count;
        }
    }

    // --- Whole-list helpers ---

    // (true, the first element) when the sequence is not empty and every element equals the first;
    // otherwise (false, the default value).
    template <class R> static std::pair<bool, Detail::ElementOf<const R>> AllSame(const R& set)
    {
        auto it = std::begin(set);
        if (it == std::end(set)) {
            return {false, {}};
        }
        const auto& first = *it;
        for (++it; it != std::end(set); ++it) {
            if (!(*it == first)) {
                return {false, {}};
            }
        }
        return {true, first};
    }

    // A new list of each element's own clone, in order; a null element is a null-reference error.
    template <class R> static std::vector<Detail::ElementOf<const R>> Clone(const R& listToClone)
    {
        std::vector<Detail::ElementOf<const R>> clones;
        for (const auto& element : listToClone) {
            clones.push_back(Detail::CloneOf(element));
        }
        return clones;
    }

    template <class L, class F> static void ForEach(L&& list, F action) { Detail::ForEach(list, action); }

    // Calls `handler` (element, position) for positions from 0.
    template <class L, class F> static void ForEachIndex(L&& list, F handler) { Detail::ForEachIndex(list, handler); }

    // (the elements for which `predicate` is true, the others), both in input order.
    template <class R, class F>
    static std::pair<std::vector<Detail::ElementOf<const R>>, std::vector<Detail::ElementOf<const R>>>
    SplitOnPredicate(const R& list, F predicate)
    {
        std::pair<std::vector<Detail::ElementOf<const R>>, std::vector<Detail::ElementOf<const R>>> split;
        for (const auto& element : list) {
            (InvokeCallback(predicate, element) ? split.first : split.second).push_back(element);
        }
        return split;
    }

    // Calls `zipFunc` (left element, right element) for the pairs of both sequences walked in step; stops
    // as soon as either side ends. Each step moves `left` first, so `right` is not moved past the last pair.
    template <class A, class B, class F> static void ZipApply(A&& left, B&& right, F zipFunc)
    {
        auto l = std::begin(left);
        auto r = std::begin(right);
        while (l != std::end(left) && r != std::end(right)) {
            InvokeCallback(zipFunc, *l, *r);
            if (++l == std::end(left)) {
                return;
            }
            ++r;
        }
    }

    // --- Arg-min and arg-max, minimum, median ---

    // The element with the greatest key (64-bit, or 32-bit when `distanceFunc` returns float); null
    // elements are skipped, ties keep the earliest, an empty list gives the default value.
    template <class L, class F> static auto MaxObj(L&& list, F distanceFunc)
    {
        return Detail::BestByKey<true>(list, distanceFunc);
    }

    // The element with the smallest key, as MaxObj.
    template <class L, class F> static auto MinObj(L&& list, F distanceFunc)
    {
        return Detail::BestByKey<false>(list, distanceFunc);
    }

    // The smallest element itself by the element type's own ordering; an empty list gives the default.
    template <class L> static auto MinIndex(L&& list) { return Detail::MinElement(list); }

    // The position of the smallest element by `comparer` (element, minimum) < 0, read by index; ties keep
    // the earliest; an empty list gives -1.
    template <class L, class C> static int MinIndex(const L& list, C comparer)
    {
        if (std::size(list) == 0) {
            return -1;
        }
        std::size_t best = 0;
        for (std::size_t i = 1; i < std::size(list); ++i) {
            auto order = InvokeCallback(comparer, list[i], list[best]);
            static_assert(!std::is_same_v<decltype(order), bool>, "the comparer returns <0, 0 or >0, not a bool");
            if (order < 0) {
                best = i;
            }
        }
        return static_cast<int>(best);
    }

    // The element at position count / 2 (the upper middle for an even count): of the list as it stands
    // when `sorted`, otherwise of a sorted copy (the list keeps its order). An empty list gives the default.
    template <class L> static Detail::ElementOf<const L> Median(const L& list, bool sorted)
    {
        using Element = Detail::ElementOf<const L>;
        std::size_t count = std::size(list);
        if (count == 0) {
            return Element{};
        }
        if (sorted) {
            return *std::next(std::begin(list), static_cast<std::ptrdiff_t>(count / 2));
        }
        std::vector<Element> scratch(std::begin(list), std::end(list));
        auto middle = scratch.begin() + static_cast<std::ptrdiff_t>(count / 2);
        std::nth_element(scratch.begin(), middle, scratch.end(),
                         [](const Element& a, const Element& b) { return Detail::DefaultCompare(a, b) < 0; });
        return *middle;
    }

    // --- Lazy builders ---

    // Lazily: every element, then the default value until `len` elements have come (value types only).
    template <class L>
    requires(!NullableElement<Detail::ElementOf<
                 std::remove_pointer_t<std::remove_cvref_t<L>>>>) static auto EnsureMinLength(L&& list, long long len)
    {
        using Input = Detail::CapturedInput<L>;
        using Element = Detail::ElementOf<std::remove_pointer_t<std::remove_cvref_t<L>>>;
        struct Cursor {
            Detail::InputWalk<Input> walk;
            long long len;
            long long produced = 0;
            bool inputEnded = false;
            Element current{};
            bool MoveNext()
            {
                if (!inputEnded) {
                    inputEnded = !walk.Advance();
                }
                if (!inputEnded) {
                    current = walk.Current();
                } else if (produced < len) {
                    current = Element{};
                } else {
                    return false;
                }
                ++produced;
                return true;
            }
            const Element& Current() const { return current; }
        };
        return MakeLazySequence([input = Input(std::forward<L>(list)), len] {
            return Cursor{Detail::InputWalk<Input>(input), len};
        });
    }

    // Lazily: the elements at the positions 0, n, 2n, ... (a negative `n` acts as its magnitude; `n` 0
    // gives the first element only). A missing list is refused at once.
    template <class L> static auto EveryNthElement(L&& list, long long n)
    {
        using Input = Detail::CapturedInput<L>;
        struct Cursor {
            Detail::InputWalk<Input> walk;
            long long n;
            long long position = -1;
            bool MoveNext()
            {
                while (walk.Advance()) {
                    ++position;
                    if (n == 0 ? position == 0 : position % n == 0) {
                        return true;
                    }
                    if (n == 0) {
                        return false;
                    }
                }
                return false;
            }
            decltype(auto) Current() const { return walk.Current(); }
        };
        Input input(std::forward<L>(list));
        Detail::RequireInput(input, "list");
        return MakeLazySequence([input = std::move(input), n] { return Cursor{Detail::InputWalk<Input>(input), n}; });
    }

    // Lazily: the positions of the null elements, ascending (nothing for an element type that is never null).
    template <class L> static auto NullIndices(L&& list)
    {
        using Input = Detail::CapturedInput<L>;
        using Element = Detail::ElementOf<std::remove_pointer_t<std::remove_cvref_t<L>>>;
        struct Cursor {
            Detail::InputWalk<Input> walk;
            int position = -1;
            bool MoveNext()
            {
                if constexpr (NullableElement<Element>) {
                    while (walk.Advance()) {
                        ++position;
                        if (IsNull(walk.Current())) {
                            return true;
                        }
                    }
                }
                return false;
            }
            int Current() const { return position; }
        };
        return MakeLazySequence(
            [input = Input(std::forward<L>(list))] { return Cursor{Detail::InputWalk<Input>(input)}; });
    }

    // Lazily: the run-time type of each element (of the object a pointer refers to); a null element is a
    // null-reference error when its turn comes. A missing sequence is refused at once.
    template <class S> static auto Types(S&& set)
    {
        using Input = Detail::CapturedInput<S>;
        struct Cursor {
            Detail::InputWalk<Input> walk;
            std::optional<std::type_index> current;
            bool MoveNext()
            {
                if (!walk.Advance()) {
                    return false;
                }
                current = Detail::RunTimeTypeOf(walk.Current());
                return true;
            }
            std::type_index Current() const { return *current; }
        };
        Input input(std::forward<S>(set));
        Detail::RequireInput(input, "set");
        return MakeLazySequence([input = std::move(input)] { return Cursor{Detail::InputWalk<Input>(input)}; });
    }

private:
    template <class L, class F> static auto FindFirst(L& list, F& matcher)
    {
        return std::find_if(std::begin(list), std::end(list),
                            [&](const auto& element) { return static_cast<bool>(InvokeCallback(matcher, element)); });
    }
};

} // namespace Kelvane::Scripts::Utilities::Utils
