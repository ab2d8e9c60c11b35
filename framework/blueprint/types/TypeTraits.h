/*
 * Answers at compile time which standard wrapper or value type a C++ type is, and exposes its
 * inner types. Each wrapper trait is false by default and true in specialisations that match the
 * template, so a const or reference form of a wrapper is not recognised. The categories overlap:
 * std::vector<uint8_t> is a Vector, a Range and a PlainValue at once, so code that branches on
 * them must choose its order with care.
 */
#pragma once

#include "engine/core/Math.h"
#include "framework/blueprint/types/DateTime.h"
#include "framework/blueprint/types/DateTimeOffset.h"
#include "framework/blueprint/types/Decimal.h"
#include "framework/blueprint/types/Guid.h"
#include "framework/blueprint/types/MemberInfo.h"
#include "framework/blueprint/types/Uri.h"

#include <array>
#include <cstdint>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <queue>
#include <stack>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

// Compile-time recognition of the member types the converters treat specially.
namespace Kelvane::Scripts::BlueprintFlow::TypeConversion::Traits {

template <class T> struct Optional : std::false_type {
};
template <class U> struct Optional<std::optional<U>> : std::true_type {
    using Inner = U;
};

template <class T> struct Vector : std::false_type {
};
// The allocator is matched too, so a vector with a custom allocator is still recognised.
template <class U, class A> struct Vector<std::vector<U, A>> : std::true_type {
    using Element = U;
};

template <class T> struct Array : std::false_type {
};
// Only std::array matches; a built-in array such as int[3] does not.
template <class U, size_t N> struct Array<std::array<U, N>> : std::true_type {
    using Element = U;
    static constexpr size_t Length = N;
};

template <class T> struct Map : std::false_type {
};
// Ordered and unordered maps share one trait, so code using it cannot rely on the order of the
// entries.
template <class K, class V, class C, class A> struct Map<std::map<K, V, C, A>> : std::true_type {
    using Key = K;
    using Value = V;
};
template <class K, class V, class H, class E, class A> struct Map<std::unordered_map<K, V, H, E, A>> : std::true_type {
    using Key = K;
    using Value = V;
};

template <class T> struct Pair : std::false_type {
};
template <class A, class B> struct Pair<std::pair<A, B>> : std::true_type {
    using First = A;
    using Second = B;
};
// A two-element std::tuple counts as a Pair as well, with the same member names, so users of First
// and Second need not tell the two apart.
template <class A, class B> struct Pair<std::tuple<A, B>> : std::true_type {
    using First = A;
    using Second = B;
};

template <class T> struct Tuple3 : std::false_type {
};
template <class A, class B, class C> struct Tuple3<std::tuple<A, B, C>> : std::true_type {
};

// Only std::shared_ptr is recognised; a std::unique_ptr leaves this false.
template <class T> struct SmartPointer : std::false_type {
};
template <class U> struct SmartPointer<std::shared_ptr<U>> : std::true_type {
    using Element = U;
};

// The standard adapters have no begin or end, so Range does not find them and they need a trait of
// their own.
template <class T> struct Adapter : std::false_type {
};
template <class U, class C> struct Adapter<std::queue<U, C>> : std::true_type {
};
template <class U, class C> struct Adapter<std::stack<U, C>> : std::true_type {
};
template <class U, class C, class P> struct Adapter<std::priority_queue<U, C, P>> : std::true_type {
};

// The test uses an lvalue T&, since std::begin and std::end are called on a named object. It looks
// at the ends only and says nothing about the element type.
template <class T>
concept Range = requires(T& t)
{
    std::begin(t);
    std::end(t);
};

// Integers other than bool and the character types.
template <class T>
concept Integer =
    std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char> && !std::is_same_v<T, char8_t> &&
    !std::is_same_v<T, char16_t> && !std::is_same_v<T, char32_t> && !std::is_same_v<T, wchar_t>;

// The types that have a converter of their own, registered by exact type.
template <class T>
concept PlainValue = std::is_same_v<T, bool> || Integer<T> || std::is_same_v<T, float> || std::is_same_v<T, double> ||
    std::is_same_v<T, char32_t> || std::is_same_v<T, std::string> || std::is_same_v<T, Decimal> ||
    std::is_same_v<T, DateTime> || std::is_same_v<T, DateTimeOffset> || std::is_same_v<T, Guid> ||
    std::is_same_v<T, Uri> || std::is_same_v<T, std::vector<uint8_t>>;

// A record may say that it behaves as a structure (it then cannot be absent).
template <class T>
concept ValueRecord = requires
{
    requires T::IsValueType;
};

} // namespace Kelvane::Scripts::BlueprintFlow::TypeConversion::Traits
