#pragma once

#include <charconv>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>

namespace Kelvane::Scripts::Utilities::Extension {

// The text form of a value, as log lines and debug texts show it: texts as they are, integers in
// decimal, floating-point numbers in their shortest round-trip form with '.' ("1.5"), booleans as
// "True" and "False", enumerations by number, and an absent value (null pointer, empty optional) as
// the empty text. Other types need an output operator.
class TextForm {
public:
    TextForm() = delete;

    template <class T> static std::string Of(const T& value)
    {
        if constexpr (std::is_same_v<T, bool>) {
            return value ? "True" : "False";
        } else if constexpr (std::is_same_v<T, char>) {
            return std::string(1, value);
        } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
            if constexpr (std::is_pointer_v<T>) {
                if (value == nullptr) {
                    return {};
                }
            }
            return std::string(std::string_view(value));
        } else if constexpr (std::is_arithmetic_v<T>) {
            char buffer[64];
            auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
            return std::string(buffer, result.ptr);
        } else if constexpr (std::is_enum_v<T>) {
            return Of(static_cast<std::underlying_type_t<T>>(value));
        } else if constexpr (std::is_pointer_v<T> || IsSmartPointer<T>::value) {
            return value ? Of(*value) : std::string();
        } else if constexpr (IsOptional<T>::value) {
            return value.has_value() ? Of(*value) : std::string();
        } else {
            std::ostringstream out;
            out.imbue(std::locale::classic());
            out << value;
            return out.str();
        }
    }

private:
    template <class T> struct IsSmartPointer : std::false_type {
    };
    template <class U> struct IsSmartPointer<std::shared_ptr<U>> : std::true_type {
    };
    template <class U, class D> struct IsSmartPointer<std::unique_ptr<U, D>> : std::true_type {
    };
    template <class T> struct IsOptional : std::false_type {
    };
    template <class U> struct IsOptional<std::optional<U>> : std::true_type {
    };
};

} // namespace Kelvane::Scripts::Utilities::Extension
