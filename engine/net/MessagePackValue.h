#pragma once

#include "engine/core/Exceptions.h"

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace Engine {

// One MessagePack value: nil, boolean, integer, float, string, binary, array or map (keys of any kind, in
// the order they were written). The hub protocol's messages and the arguments and results of hub calls are
// made of these. Integers are held as signed 64-bit numbers, or unsigned above the signed range, so every
// MessagePack integer fits. Extension types are not supported.
class MessagePackValue {
public:
    using Binary = std::vector<std::uint8_t>;
    using Array = std::vector<MessagePackValue>;
    using Map = std::vector<std::pair<MessagePackValue, MessagePackValue>>;

    enum class Type { Nil, Boolean, Integer, Float, String, Binary, Array, Map };

    // Containers nested deeper than this are refused when decoding.
    static constexpr int MaximumDepth = 64;

    MessagePackValue() = default;
    MessagePackValue(std::nullptr_t) {}
    MessagePackValue(bool value) : data(value) {}
    template <std::integral I>
    requires(!std::same_as<I, bool>) MessagePackValue(I value)
    {
        if constexpr (std::is_signed_v<I>) {
            data = static_cast<std::int64_t>(value);
        } else if (static_cast<std::uint64_t>(value) <= static_cast<std::uint64_t>(INT64_MAX)) {
            data = static_cast<std::int64_t>(value);
        } else {
            data = static_cast<std::uint64_t>(value);
        }
    }
    MessagePackValue(double value) : data(value) {}
    MessagePackValue(float value) : data(static_cast<double>(value)) {}
    MessagePackValue(std::string value) : data(std::move(value)) {}
    MessagePackValue(std::string_view value) : data(std::string(value)) {}
    MessagePackValue(const char* value) : data(std::string(value)) {}
    MessagePackValue(Binary value) : data(std::move(value)) {}
    MessagePackValue(Array value) : data(std::move(value)) {}
    MessagePackValue(Map value) : data(std::move(value)) {}

    Type GetType() const;
    bool IsNil() const { return std::holds_alternative<std::monostate>(data); }
    // "nil", "boolean", "integer", "float", "string", "binary", "array" or "map".
    static const char* TypeName(Type type);

    // Typed reads; FormatException naming both types when the value has another type or is out of range.
    bool AsBool() const;
    std::int64_t AsInt64() const;
    std::uint64_t AsUInt64() const;
    // A float, or an integer converted.
    double AsDouble() const;
    const std::string& AsString() const;
    const Binary& AsBinary() const;
    const Array& AsArray() const;
    const Map& AsMap() const;

    // The value as T: bool, an integer type (range-checked), a floating type, std::string, a vector of any
    // of these (a binary value also reads as a vector of bytes), std::optional<T> (nil reads as empty) or
    // MessagePackValue itself. FormatException when it does not convert.
    template <class T> T As() const;

    bool operator==(const MessagePackValue& other) const = default;

    // Appends the value's MessagePack bytes to `out`, each number and length in its smallest form (floats
    // always as 64-bit).
    void EncodeTo(std::vector<std::uint8_t>& out) const;
    std::vector<std::uint8_t> Encode() const;
    // Reads exactly one value that fills all of `bytes`. FormatException for truncated or malformed data,
    // bytes after the value, an extension type or nesting deeper than MaximumDepth. Sizes written in the
    // data are never trusted: nothing is reserved before the elements themselves have been read.
    static MessagePackValue Decode(std::span<const std::uint8_t> bytes);

private:
    [[noreturn]] void ThrowWrongType(const char* wanted) const;
    template <class T> struct Reader;

    std::variant<std::monostate, bool, std::int64_t, std::uint64_t, double, std::string, Binary, Array, Map> data;
};

template <class T> struct MessagePackValue::Reader {
    static T Read(const MessagePackValue& value)
    {
        if constexpr (std::same_as<T, MessagePackValue>) {
            return value;
        } else if constexpr (std::same_as<T, bool>) {
            return value.AsBool();
        } else if constexpr (std::integral<T> && std::is_signed_v<T>) {
            const std::int64_t v = value.AsInt64();
            if (v < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
                v > static_cast<std::int64_t>(std::numeric_limits<T>::max())) {
                throw FormatException("The MessagePack integer " + std::to_string(v) + " is out of range");
            }
            return static_cast<T>(v);
        } else if constexpr (std::integral<T>) {
            const std::uint64_t v = value.AsUInt64();
            if (v > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) {
                throw FormatException("The MessagePack integer " + std::to_string(v) + " is out of range");
            }
            return static_cast<T>(v);
        } else if constexpr (std::floating_point<T>) {
            return static_cast<T>(value.AsDouble());
        } else if constexpr (std::same_as<T, std::string>) {
            return value.AsString();
        } else {
            static_assert(sizeof(T) == 0, "MessagePackValue::As does not read this type");
        }
    }
};

template <class E> struct MessagePackValue::Reader<std::vector<E>> {
    static std::vector<E> Read(const MessagePackValue& value)
    {
        if constexpr (std::same_as<E, std::uint8_t>) {
            if (value.GetType() == Type::Binary) {
                return value.AsBinary();
            }
        }
        std::vector<E> out;
        for (const MessagePackValue& item : value.AsArray()) {
            out.push_back(Reader<E>::Read(item));
        }
        return out;
    }
};

template <class E> struct MessagePackValue::Reader<std::optional<E>> {
    static std::optional<E> Read(const MessagePackValue& value)
    {
        if (value.IsNil()) {
            return std::nullopt;
        }
        return Reader<E>::Read(value);
    }
};

template <class T> T MessagePackValue::As() const
{
    return Reader<T>::Read(*this);
}

} // namespace Engine
