#pragma once

#include "framework/utils/ElementOrder.h"
#include "framework/utils/Nullability.h"

#include <cmath>
#include <iterator>
#include <type_traits>

namespace Kelvane::Scripts::Utilities::Utils::Detail {

// The walks that the array helpers and the list helpers share.

template <class R> using ElementOf = std::remove_cvref_t<decltype(*std::begin(std::declval<R&>()))>;

template <class R, class F> void ForEach(R& sequence, F& action)
{
    for (auto& element : sequence) {
        InvokeCallback(action, element);
    }
}

template <class R, class F> void ForEachIndex(R& sequence, F& handler)
{
    int position = 0;
    for (auto& element : sequence) {
        InvokeCallback(handler, element, position++);
    }
}

// Arg-max (Greatest) or arg-min of `distanceFunc`. A 32-bit floating key stays 32-bit; every other key
// is compared as a 64-bit floating value.
//
// Null elements are absent: they are skipped and their key is never asked for, so a null never wins.
// The first present element is taken whatever its key; a later one replaces the best when its key is
// strictly better (ties keep the earliest). A key that is not a number never wins by comparison, but a
// best key that is not a number gives way to the next number. An empty or all-null input gives the
// default value.
template <bool Greatest, class R, class F> ElementOf<R> BestByKey(R& sequence, F& distanceFunc)
{
    using Element = ElementOf<R>;
    using RawKey = std::remove_cvref_t<std::invoke_result_t<F&, Element&>>;
    using Key = std::conditional_t<std::is_same_v<RawKey, float>, float, double>;
    Element best{};
    Key bestKey{};
    bool found = false;
    for (auto& element : sequence) {
        if (IsNull(element)) {
            continue;
        }
        Key key = static_cast<Key>(InvokeCallback(distanceFunc, element));
        bool better = Greatest ? key > bestKey : key < bestKey;
        if (!found || better || (std::isnan(bestKey) && !std::isnan(key))) {
            best = element;
            bestKey = key;
            found = true;
        }
    }
    return best;
}

// The smallest element by the element type's own ordering: the first element is taken, each later one
// replaces it when its compare-to against it is negative (ties keep the earliest; a later null element
// is a null-reference error). An empty input gives the default value.
template <class R> ElementOf<R> MinElement(R& sequence)
{
    ElementOf<R> minimum{};
    bool found = false;
    for (auto& element : sequence) {
        if (!found || CompareTo<ElementOf<R>>(element, minimum) < 0) {
            minimum = element;
            found = true;
        }
    }
    return minimum;
}

} // namespace Kelvane::Scripts::Utilities::Utils::Detail
