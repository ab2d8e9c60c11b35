#pragma once

#include "engine/core/Exceptions.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace Kelvane::Scripts::Utilities::Utils {

namespace Detail {
template <class T> struct IsOptional : std::false_type {
};
template <class U> struct IsOptional<std::optional<U>> : std::true_type {
};

template <class T> struct IsSmartPointer : std::false_type {
};
template <class U> struct IsSmartPointer<std::shared_ptr<U>> : std::true_type {
};
template <class U, class D> struct IsSmartPointer<std::unique_ptr<U, D>> : std::true_type {
};
template <class T> struct IsFunction : std::false_type {
};
template <class S> struct IsFunction<std::function<S>> : std::true_type {
};
} // namespace Detail

// Types whose values can be absent: pointers, smart pointers, optionals and callables. Every other
// element type (numbers, structures, texts held by value) is never null.
template <class T>
concept NullableElement = std::is_pointer_v<std::remove_cvref_t<T>> || std::is_null_pointer_v<std::remove_cvref_t<T>> ||
    Detail::IsOptional<std::remove_cvref_t<T>>::value || Detail::IsSmartPointer<std::remove_cvref_t<T>>::value ||
    Detail::IsFunction<std::remove_cvref_t<T>>::value;

template <class T> constexpr bool IsNull(const T& value)
{
    using V = std::remove_cvref_t<T>;
    if constexpr (std::is_null_pointer_v<V>) {
        return true;
    } else if constexpr (Detail::IsOptional<V>::value) {
        return !value.has_value();
    } else if constexpr (NullableElement<V>) {
        return value == nullptr;
    } else {
        return false;
    }
}

namespace Detail {
// A new instance of an element type made by its parameterless constructor: a new object for a smart
// pointer, the default value for everything else (an empty optional, a zero, a default structure).
template <class T> T NewInstance()
{
    static_assert(!std::is_pointer_v<T>, "a raw pointer cannot own a new instance; use a smart pointer");
    if constexpr (Detail::IsSmartPointer<T>::value) {
        using Object = typename T::element_type;
        static_assert(std::is_default_constructible_v<Object>, "the element type needs a parameterless constructor");
        return T(new Object());
    } else {
        static_assert(std::is_default_constructible_v<T>, "the element type needs a parameterless constructor");
        return T{};
    }
}
} // namespace Detail

// Calls a caller-supplied function; a missing one (an empty function or a null function pointer) is a
// null-reference error instead of a call through nothing.
template <class F, class... A> decltype(auto) InvokeCallback(F& callback, A&&... arguments)
{
    if (IsNull(callback)) {
        throw Engine::NullReferenceException("the callback is missing");
    }
    return std::invoke(callback, std::forward<A>(arguments)...);
}

} // namespace Kelvane::Scripts::Utilities::Utils
