#pragma once

#include "engine/core/Exceptions.h"
#include "framework/utils/Nullability.h"

#include <cmath>
#include <compare>
#include <concepts>
#include <type_traits>

namespace Kelvane::Scripts::Utilities::Utils::Detail {

// Orderings of elements as the helpers use them. A pointer-like element (pointer, smart pointer,
// optional) is ordered by what it refers to; floating-point values get a total order in which NaN sorts
// before every number and equals itself, so sorting never meets an inconsistent comparison.

template <class T> int CompareValues(const T& x, const T& y)
{
    if constexpr (std::is_floating_point_v<T>) {
        if (std::isnan(x) || std::isnan(y)) {
            return std::isnan(x) ? (std::isnan(y) ? 0 : -1) : 1;
        }
    }
    if constexpr (std::three_way_comparable<T>) {
        auto order = x <=> y;
        return order < 0 ? -1 : (order > 0 ? 1 : 0);
    } else {
        return x < y ? -1 : (y < x ? 1 : 0);
    }
}

// The element's own compare-to against `other`: negative when it sorts before, 0 on a tie, positive
// after. The element is the receiver: a null element is a null-reference error; any element sorts after
// a null `other`.
template <class T> int CompareTo(const T& element, const T& other)
{
    if constexpr (NullableElement<T>) {
        if (IsNull(element)) {
            throw Engine::NullReferenceException("a null element cannot be compared");
        }
        if (IsNull(other)) {
            return 1;
        }
        return CompareValues(*element, *other);
    } else {
        return CompareValues(element, other);
    }
}

// The default comparer: as CompareTo, except that nulls sort first and never fail.
template <class T> int DefaultCompare(const T& a, const T& b)
{
    if constexpr (NullableElement<T>) {
        if (IsNull(a) || IsNull(b)) {
            return IsNull(a) ? (IsNull(b) ? 0 : -1) : 1;
        }
        return CompareValues(*a, *b);
    } else {
        return CompareValues(a, b);
    }
}

} // namespace Kelvane::Scripts::Utilities::Utils::Detail
