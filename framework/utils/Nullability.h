#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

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

} // namespace Kelvane::Scripts::Utilities::Utils
