/*
 * Converts C++ values to and from nlohmann JSON, picking the rules at compile time from the type.
 * JsonRead and JsonWrite each test T in a chain of branches where the first match wins, and call
 * themselves for nested values. When reading, list elements, map values and tuple parts pass
 * through ReadElement, which settles null by asking CanBeAbsent. Described records go through
 * run-time type information instead: each member's value travels as a std::any between its
 * MemberInfo and the fromJson or toJson of its Type. A type with no JSON form still compiles and
 * throws JsonValueError when a value is converted.
 */
#pragma once

#include "framework/blueprint/converters/InvariantNumber.h"
#include "framework/blueprint/types/EnumText.h"
#include "framework/blueprint/types/MemberInfo.h"
#include "framework/blueprint/types/TypeTraits.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace Kelvane::Scripts::BlueprintFlow::TypeConversion {

// A JSON value that does not have the form of the wanted type.
class JsonValueError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Whether "no value" is an ordinary state of T (see Type::CanBeAbsent).
template <class T> constexpr bool CanBeAbsent()
{
    // Answered first so that the later tests for plain values and vectors have no say in these
    // three types.
    if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, Uri> || std::is_same_v<T, std::vector<uint8_t>>) {
        return true;
    } else if constexpr (Traits::PlainValue<T> || std::is_enum_v<T> || std::is_same_v<T, Engine::Vector2> ||
                         std::is_same_v<T, Engine::Vector3> || Traits::Pair<T>::value || Traits::Tuple3<T>::value) {
        return false;
    } else if constexpr (Traits::Optional<T>::value || Traits::Array<T>::value || Traits::Map<T>::value ||
                         Traits::Vector<T>::value || Traits::SmartPointer<T>::value) {
        return true;
    } else if constexpr (DescribedRecord<T>) {
        // A record that counts as a value record must be present, so a null in its place is an
        // error in ReadElement.
        return !Traits::ValueRecord<T>;
    } else if constexpr (Traits::Range<T> || Traits::Adapter<T>::value) {
        return true;
    } else {
        return false;
    }
}

// Declared ahead of the helpers because ReadElement calls JsonRead, which calls ReadElement again
// for nested values.
template <class T> T JsonRead(const nlohmann::json& j);
template <class T> nlohmann::json JsonWrite(const T& value);

namespace JsonDetail {

// Holds when nlohmann can convert T by itself, through a built-in conversion or a from_json found
// beside the type. JsonRead asks this only after its own rules have passed T over.
template <class T>
concept NlohmannReadable = requires(const nlohmann::json& j, T& v)
{
    nlohmann::adl_serializer<T>::from_json(j, v);
};
template <class T>
concept NlohmannWritable = requires(nlohmann::json& j, const T& v)
{
    nlohmann::adl_serializer<T>::to_json(j, v);
};

// Being noreturn, it may end a branch of a function that returns a value, as in ReadInteger and in
// the enumeration branch of JsonRead, with no return statement after it.
[[noreturn]] inline void Fail(const char* expected, const nlohmann::json& j)
{
    throw JsonValueError(std::string("expected ") + expected + ", found JSON " + j.type_name());
}

// A JSON null is the empty state of a type that can be absent and an error for any other.
template <class T> T ReadElement(const nlohmann::json& j)
{
    // Null is settled before JsonRead runs, since branches such as the one for text refuse it. A
    // null inside a std::vector<std::string> thus becomes an empty string, while one inside a
    // std::vector<int> throws.
    if (j.is_null()) {
        if constexpr (CanBeAbsent<T>()) {
            return T{};
        } else {
            Fail("a value", j);
        }
    }
    return JsonRead<T>(j);
}

template <class I> I ReadInteger(const nlohmann::json& j)
{
    constexpr auto min = std::numeric_limits<I>::min();
    constexpr auto max = std::numeric_limits<I>::max();
    // Unsigned must be tested first, because is_number_integer is true for unsigned numbers as
    // well and reading a value above the int64_t range as signed would change it.
    if (j.is_number_unsigned()) {
        auto u = j.get<uint64_t>();
        if (u <= static_cast<uint64_t>(max)) {
            return static_cast<I>(u);
        }
    } else if (j.is_number_integer()) {
        auto i = j.get<int64_t>();
        if (i >= 0 ? static_cast<uint64_t>(i) <= static_cast<uint64_t>(max)
                   : (std::is_signed_v<I> && i >= int64_t(min))) {
            return static_cast<I>(i);
        }
    } else if (j.is_number_float()) {
        // The upper bound is max + 1 and exclusive, so that it holds for 64-bit types too: the
        // largest int64_t rounds up to 2^63 as a double, adding 1 changes nothing, and 2^63 itself
        // is still kept out. For uint8_t, 255.0 passes and 256.0 fails.
        double d = j.get<double>();
        // Only whole numbers within range: 1.0 reads as 1, 1.5 is refused rather than rounded.
        if (std::isfinite(d) && d == std::trunc(d) && d >= static_cast<double>(min) &&
            d < static_cast<double>(max) + 1.0) {
            return static_cast<I>(d);
        }
    } else {
        Fail("a JSON number", j);
    }
    // Reached by numbers of each JSON kind that failed their range or whole-number test above;
    // values that are not numbers have already thrown.
    throw JsonValueError("the number " + j.dump() + " is not a whole number within the member type's range");
}

// A map key from the text of a JSON object's member name.
template <class K> K ReadKey(const std::string& text)
{
    K key{};
    bool ok = false;
    if constexpr (std::is_same_v<K, std::string>) {
        key = text;
        ok = true;
    } else if constexpr (std::is_enum_v<K>) {
        ok = ParseEnumText(text, key);
    } else if constexpr (Traits::Integer<K>) {
        ok = InvariantNumber::ParseInteger(text, key);
    } else if constexpr (std::is_same_v<K, double>) {
        ok = InvariantNumber::ParseDouble(text, key);
    } else if constexpr (std::is_same_v<K, float>) {
        ok = InvariantNumber::ParseSingle(text, key);
    } else if constexpr (std::is_same_v<K, Guid>) {
        auto guid = Guid::Parse(text);
        ok = guid.has_value();
        if (ok) {
            key = *guid;
        }
    }
    // A key type with no branch above leaves ok false and ends here as well, at the first member
    // name. An empty object therefore still reads as an empty map for such a type.
    if (!ok) {
        throw JsonValueError("the object member name '" + text + "' is not a key of the wanted type");
    }
    return key;
}

// The counterpart of ReadKey, with the same list of key types. Enumeration keys are written
// through FormatEnumText, whereas JsonWrite gives enumeration values as numbers.
template <class K> std::string KeyText(const K& key)
{
    if constexpr (std::is_same_v<K, std::string>) {
        return key;
    } else if constexpr (std::is_enum_v<K>) {
        return FormatEnumText(key);
    } else if constexpr (Traits::Integer<K>) {
        return InvariantNumber::FormatInteger(key);
    } else if constexpr (std::is_same_v<K, double>) {
        return InvariantNumber::FormatDouble(key);
    } else if constexpr (std::is_same_v<K, float>) {
        return InvariantNumber::FormatSingle(key);
    } else if constexpr (std::is_same_v<K, Guid>) {
        return key.ToString();
    } else {
        throw JsonValueError("this key type has no JSON form");
    }
}

inline float ReadComponent(const nlohmann::json& j, const char* name)
{
    // A missing component counts as 0, but one that is present must be a number, so null throws.
    // The caller has to check for an object first: find on any other JSON value reports nothing
    // found, and an array would read as a zero vector.
    auto it = j.find(name);
    if (it == j.end()) {
        return 0.0f;
    }
    if (!it->is_number()) {
        Fail("a JSON number", *it);
    }
    return it->template get<float>();
}

template <class Tuple, size_t... I> Tuple ReadTuple(const nlohmann::json& j, std::index_sequence<I...>)
{
    constexpr size_t count = sizeof...(I);
    if (!j.is_array() || j.size() != count) {
        throw JsonValueError("expected a JSON array of " + std::to_string(count) + " values");
    }
    return Tuple{ReadElement<std::tuple_element_t<I, Tuple>>(j[I])...};
}

} // namespace JsonDetail

// T read from a JSON value with this system's JSON rules: numbers from JSON numbers (whole numbers
// only for integer types), bool from true/false, texts from strings, enumerations from a number or a
// member name, containers from arrays, maps from objects, pairs and tuples from arrays, vectors and
// described records from objects whose member names match exactly (other members ignored, missing
// ones keep their defaults). Throws JsonValueError on any other form.
template <class T> T JsonRead(const nlohmann::json& j)
{
    using namespace JsonDetail;
    if constexpr (std::is_same_v<T, bool>) {
        if (!j.is_boolean()) {
            Fail("true or false", j);
        }
        return j.get<bool>();
    } else if constexpr (Traits::Integer<T>) {
        return ReadInteger<T>(j);
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!j.is_number()) {
            Fail("a JSON number", j);
        }
        return j.get<T>();
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!j.is_string()) {
            Fail("a JSON string", j);
        }
        return j.get<std::string>();
    } else if constexpr (std::is_same_v<T, char32_t>) {
        if (j.is_string()) {
            const auto& text = j.get_ref<const std::string&>();
            // One UTF-8 encoded code point.
            auto lead = text.empty() ? 0 : static_cast<unsigned char>(text[0]);
            // The lead byte gives the length, and 0 marks a continuation byte, which cannot start
            // a character. Empty text gets length 1 and then fails the size test. For the bytes E2
            // 82 AC the length is 3, the mask 0x0F leaves 2, and the loop makes 0x82 and then
            // 0x20AC.
            size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
            if (length != 0 && text.size() == length) {
                char32_t c = length == 1 ? lead : lead & (0x7F >> length);
                for (size_t i = 1; i < length; ++i) {
                    c = (c << 6) | (static_cast<unsigned char>(text[i]) & 0x3F);
                }
                return c;
            }
        }
        throw JsonValueError("expected a JSON string of one character");
    } else if constexpr (std::is_enum_v<T>) {
        // The range checked is that of the underlying type, not the set of named members, so a
        // number without a name is accepted.
        if (j.is_number()) {
            return static_cast<T>(ReadInteger<std::underlying_type_t<T>>(j));
        }
        if (j.is_string()) {
            T value{};
            if (ParseEnumText(j.get_ref<const std::string&>(), value)) {
                return value;
            }
            throw JsonValueError("'" + j.get<std::string>() + "' is not a member of the enumeration");
        }
        Fail("a JSON number or string", j);
    } else if constexpr (std::is_same_v<T, Decimal>) {
        // A JSON number is turned back into text, so that numbers and strings go through the same
        // decimal parser.
        Decimal value;
        if ((j.is_number() && InvariantNumber::ParseDecimal(j.dump(), value)) ||
            (j.is_string() && InvariantNumber::ParseDecimal(j.get_ref<const std::string&>(), value))) {
            return value;
        }
        throw JsonValueError("expected a decimal number");
    } else if constexpr (std::is_same_v<T, Guid>) {
        if (j.is_string()) {
            if (auto guid = Guid::Parse(j.get_ref<const std::string&>())) {
                return *guid;
            }
        }
        throw JsonValueError("expected a GUID string");
    } else if constexpr (std::is_same_v<T, Uri>) {
        if (!j.is_string()) {
            Fail("a JSON string", j);
        }
        return Uri(j.get<std::string>());
    } else if constexpr (std::is_same_v<T, DateTime>) {
        // The round-trip form is tried first. Text that only the DateTimeOffset parser accepts is
        // stored as its UTC ticks and marked as UTC, so the offset itself is not kept.
        if (j.is_string()) {
            const auto& text = j.get_ref<const std::string&>();
            if (auto value = DateTime::ParseRoundTrip(text)) {
                return *value;
            }
            if (auto offset = DateTimeOffset::Parse(text)) {
                return DateTime(offset->UtcTicks(), DateTimeKind::Utc);
            }
        }
        throw JsonValueError("expected a date and time string");
    } else if constexpr (std::is_same_v<T, DateTimeOffset>) {
        if (j.is_string()) {
            if (auto value = DateTimeOffset::Parse(j.get_ref<const std::string&>())) {
                return *value;
            }
        }
        throw JsonValueError("expected a date and time string");
    } else if constexpr (std::is_same_v<T, std::vector<uint8_t>>) {
        if (!j.is_array()) {
            Fail("a JSON array of bytes", j);
        }
        std::vector<uint8_t> bytes;
        // Elements go straight to ReadInteger, so a null or a number outside 0 to 255 fails the
        // whole array.
        for (const auto& element : j) {
            bytes.push_back(ReadInteger<uint8_t>(element));
        }
        return bytes;
    } else if constexpr (Traits::Optional<T>::value) {
        if (j.is_null()) {
            return T{};
        }
        return T{JsonRead<typename Traits::Optional<T>::Inner>(j)};
    } else if constexpr (Traits::SmartPointer<T>::value) {
        using U = typename Traits::SmartPointer<T>::Element;
        if (j.is_null()) {
            return T{};
        }
        // make_shared moves the value just read into the new object, hence the need for a
        // concrete, movable type. Null was handled before this test, so an empty pointer can be
        // read for the other types too.
        if constexpr (std::is_move_constructible_v<U> && !std::is_abstract_v<U>) {
            return std::make_shared<U>(JsonRead<U>(j));
        } else {
            throw JsonValueError("this type has no JSON form");
        }
    } else if constexpr (Traits::Vector<T>::value) {
        if (!j.is_array()) {
            Fail("a JSON array", j);
        }
        T list;
        list.reserve(j.size());
        for (const auto& element : j) {
            list.push_back(ReadElement<typename Traits::Vector<T>::Element>(element));
        }
        return list;
    } else if constexpr (Traits::Array<T>::value) {
        constexpr size_t length = Traits::Array<T>::Length;
        if (!j.is_array() || j.size() != length) {
            throw JsonValueError("expected a JSON array of " + std::to_string(length) + " values");
        }
        T array{};
        for (size_t i = 0; i < length; ++i) {
            array[i] = ReadElement<typename Traits::Array<T>::Element>(j[i]);
        }
        return array;
    } else if constexpr (Traits::Map<T>::value) {
        if (!j.is_object()) {
            Fail("a JSON object", j);
        }
        T map;
        // Different member names can parse to equal keys, such as one GUID in upper and in lower
        // case. emplace then keeps the entry met first and drops the later one.
        for (auto it = j.begin(); it != j.end(); ++it) {
            map.emplace(ReadKey<typename Traits::Map<T>::Key>(it.key()),
                        ReadElement<typename Traits::Map<T>::Value>(it.value()));
        }
        return map;
    } else if constexpr (Traits::Pair<T>::value || Traits::Tuple3<T>::value) {
        return ReadTuple<T>(j, std::make_index_sequence<std::tuple_size_v<T>>{});
    } else if constexpr (std::is_same_v<T, Engine::Vector2>) {
        if (!j.is_object()) {
            Fail("a JSON object", j);
        }
        return Engine::Vector2{ReadComponent(j, "x"), ReadComponent(j, "y")};
    } else if constexpr (std::is_same_v<T, Engine::Vector3>) {
        if (!j.is_object()) {
            Fail("a JSON object", j);
        }
        return Engine::Vector3{ReadComponent(j, "x"), ReadComponent(j, "y"), ReadComponent(j, "z")};
    } else if constexpr (DescribedRecord<T>) {
        // Needed because find on a value that is not an object finds nothing, which would turn an
        // array into a record full of defaults.
        if (!j.is_object()) {
            Fail("a JSON object", j);
        }
        T record{};
        // Members are set in member-list order, fields before properties, whatever the order in
        // the JSON. A property setter can thus rely on the fields having been read.
        for (const MemberInfo& member : MembersOf<T>()) {
            // A static member is shared by every object of the class, so reading one record must
            // not change it.
            if (member.IsStatic()) {
                continue;
            }
            auto it = j.find(member.MemberName());
            if (it != j.end()) {
                // Each level puts its member name in front of the message, so an error deep inside
                // nested records shows the path to it. Other standard exceptions, such as a
                // std::bad_any_cast from the setter, also come out as JsonValueError.
                try {
                    member.SetValue(&record, member.MemberType().Ops().fromJson(*it));
                } catch (const std::exception& e) {
                    throw JsonValueError("member '" + member.MemberName() + "': " + e.what());
                }
            }
        }
        return record;
    } else if constexpr (Traits::Range<T> || Traits::Adapter<T>::value) {
        // Stands before the nlohmann branch so that containers such as sets are refused, although
        // the library could convert them by its own rules.
        throw JsonValueError("this container type has no JSON form");
    } else if constexpr (NlohmannReadable<T> && std::is_default_constructible_v<T>) {
        T value{};
        nlohmann::adl_serializer<T>::from_json(j, value);
        return value;
    } else {
        throw JsonValueError("this type has no JSON form");
    }
}

// The JSON form of a value, the reverse of JsonRead.
template <class T> nlohmann::json JsonWrite(const T& value)
{
    using namespace JsonDetail;
    using nlohmann::json;
    if constexpr (std::is_same_v<T, bool> || Traits::Integer<T> || std::is_floating_point_v<T> ||
                  std::is_same_v<T, std::string>) {
        return json(value);
    } else if constexpr (std::is_same_v<T, char32_t>) {
        // Encodes the code point as UTF-8, one to four bytes by its size. 0xE9 falls in the
        // two-byte range: 0xC0 | 3 gives C3 and 0x80 | 0x29 gives A9.
        std::string text;
        char32_t c = value;
        if (c < 0x80) {
            text.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            text.push_back(static_cast<char>(0xC0 | (c >> 6)));
            text.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            text.push_back(static_cast<char>(0xE0 | (c >> 12)));
            text.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            text.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            text.push_back(static_cast<char>(0xF0 | (c >> 18)));
            text.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            text.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            text.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
        return json(text);
    } else if constexpr (std::is_enum_v<T>) {
        // Written as a number, so a value without a member name survives and JsonRead takes it
        // back.
        return json(static_cast<std::underlying_type_t<T>>(value));
    } else if constexpr (std::is_same_v<T, Decimal>) {
        // Parsing the text yields a JSON number, where passing the string itself would yield a
        // quoted one.
        return json::parse(value.ToString());
    } else if constexpr (std::is_same_v<T, Guid>) {
        return json(value.ToString());
    } else if constexpr (std::is_same_v<T, Uri>) {
        return json(value.OriginalString());
    } else if constexpr (std::is_same_v<T, DateTime>) {
        return json(value.ToRoundTripString());
    } else if constexpr (std::is_same_v<T, DateTimeOffset>) {
        return json(value.ToIsoString());
    } else if constexpr (std::is_same_v<T, std::vector<uint8_t>>) {
        // Starting from an explicit array makes an empty value come out as [] rather than null.
        json array = json::array();
        for (auto b : value) {
            array.push_back(b);
        }
        return array;
    } else if constexpr (Traits::Optional<T>::value) {
        return value ? JsonWrite(*value) : json(nullptr);
    } else if constexpr (Traits::SmartPointer<T>::value) {
        using U = typename Traits::SmartPointer<T>::Element;
        if (!value) {
            return json(nullptr);
        }
        if constexpr (std::is_abstract_v<U>) {
            throw JsonValueError("this type has no JSON form");
        } else {
            // Writes by the declared type U, so members that only a derived class has are not
            // included.
            return JsonWrite<U>(*value);
        }
    } else if constexpr (Traits::Vector<T>::value || Traits::Array<T>::value) {
        json array = json::array();
        for (const auto& element : value) {
            array.push_back(JsonWrite(element));
        }
        return array;
    } else if constexpr (Traits::Map<T>::value) {
        json object = json::object();
        for (const auto& [k, v] : value) {
            // Should two keys have the same text, the later entry replaces the earlier one.
            object[KeyText(k)] = JsonWrite(v);
        }
        return object;
    } else if constexpr (Traits::Pair<T>::value || Traits::Tuple3<T>::value) {
        json array = json::array();
        // The fold over the comma operator appends the parts in order, matching the positions
        // ReadTuple expects.
        std::apply([&](const auto&... parts) { (array.push_back(JsonWrite(parts)), ...); }, value);
        return array;
    } else if constexpr (std::is_same_v<T, Engine::Vector2>) {
        // nlohmann takes a braced list of pairs that each start with a string as an object, not as
        // an array.
        return json{{"x", value.x}, {"y", value.y}};
    } else if constexpr (std::is_same_v<T, Engine::Vector3>) {
        return json{{"x", value.x}, {"y", value.y}, {"z", value.z}};
    } else if constexpr (DescribedRecord<T>) {
        json object = json::object();
        for (const MemberInfo& member : MembersOf<T>()) {
            if (!member.IsStatic()) {
                // GetValue returns a std::any holding exactly the member's type, which is what
                // toJson of that same type expects. Static members are left out, as they are when
                // reading.
                object[member.MemberName()] = member.MemberType().Ops().toJson(member.GetValue(&value));
            }
        }
        return object;
    } else if constexpr (Traits::Range<T> || Traits::Adapter<T>::value) {
        // Refused here as in JsonRead, before nlohmann's own conversion gets a chance to write a
        // form that could not be read back.
        throw JsonValueError("this container type has no JSON form");
    } else if constexpr (NlohmannWritable<T>) {
        json j;
        nlohmann::adl_serializer<T>::to_json(j, value);
        return j;
    } else {
        throw JsonValueError("this type has no JSON form");
    }
}

} // namespace Kelvane::Scripts::BlueprintFlow::TypeConversion
