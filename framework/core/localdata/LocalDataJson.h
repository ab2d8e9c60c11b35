#pragma once

#include "engine/core/Exceptions.h"
#include "engine/reactive/ReactiveProperty.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace Kelvane::Scripts::LocalData {

// The JSON tree of a stored record; members keep the order in which the record lists them.
using Json = nlohmann::ordered_json;

// A stored text that does not have the form of its record. The message names the member and what was
// expected, never a stored value: the text may hold credentials.
class LocalDataFormatException : public Engine::FormatException {
public:
    using Engine::FormatException::FormatException;
    const char* TypeName() const noexcept override { return "LocalDataFormatException"; }
};

// Where a value sits inside a record, for messages: "ClassicModeData.MaxUnlockLevel", "UnlockedThemeIDList[2]".
struct JsonPath {
    const JsonPath* parent = nullptr;
    std::string_view name;
    long index = -1;

    std::string Text() const;
};

template <class T> class JsonMemberWriter;
template <class T> class JsonMemberReader;

// A record lists its members once, in a static template that both the writer and the reader walk:
//
//     struct ReviewAppLocalData {
//         bool IsReview = false;
//         std::vector<int> LevelShowedRatePopup;
//         template <class M> static void JsonMembers(M& m)
//         {
//             m.Member("IsReview", &ReviewAppLocalData::IsReview)
//                 .Member("LevelShowedRatePopup", &ReviewAppLocalData::LevelShowedRatePopup);
//         }
//     };
//
// `Member(name, &C::field)` is read and written under `name` (C may be a base class of the record);
// `WriteOnly(name, getter)` is written from `getter(record)` and ignored on reading (a read-only property).
template <class T>
concept JsonRecord = requires(JsonMemberWriter<T>& writer, JsonMemberReader<T>& reader)
{
    T::JsonMembers(writer);
    T::JsonMembers(reader);
};

// The JSON form of the persisted records:
// - a record is an object of its listed members; on reading, members are matched by exact name in any
//   order, missing ones keep the value the record already holds, unknown ones are ignored, and a JSON
//   null for a nested record keeps it as it is;
// - texts are strings (an unset optional text is null), numbers are numbers (whole numbers only for
//   integer members, within range; a float that is not finite is written as null, and null keeps a float
//   member as it is), booleans are true/false, enumerations are their integer values;
// - a list is an array that replaces the list the record holds (its items are not added to it); a
//   null list keeps the list as it is;
// - an observable value is {"Value": value, "HasValue": true}; only "Value" is read.
// A value of the wrong form is a LocalDataFormatException naming the member.
class LocalDataJson {
public:
    LocalDataJson() = delete;

    template <class V> static Json ToJson(const V& value);
    template <class V> static void FromJson(const Json& json, V& target, const JsonPath& path);

    // The record as compact JSON text. Texts that are not valid UTF-8 are written with the
    // replacement character, so writing never fails on a bad text.
    template <JsonRecord T> static std::string Write(const T& record) { return Dump(ToJson(record)); }

    // Reads `text` (a JSON object) into `record`, over the values it already holds. On failure the
    // record may be partly filled.
    template <JsonRecord T> static void Populate(std::string_view text, T& record)
    {
        Json json = ParseObject(text);
        FromJson(json, record, JsonPath{});
    }

    // The record as JSON text for a log line: every credential member, at any depth, is masked.
    template <JsonRecord T> static std::string ToLogText(const T& record)
    {
        Json json = ToJson(record);
        MaskCredentials(json);
        return Dump(json);
    }

    // Replaces the value of every credential member (AccessToken, RefreshToken, JwtToken) at any
    // depth with Mask, unless it is null.
    static void MaskCredentials(Json& json);
    static bool IsCredentialMember(std::string_view name);
    static constexpr std::string_view Mask = "***";

    static std::string Dump(const Json& json);
    // The parsed text; not JSON, or JSON that is not an object, is a LocalDataFormatException that
    // gives only the position of the fault.
    static Json ParseObject(std::string_view text);

    [[noreturn]] static void Fail(const JsonPath& path, std::string_view expected, const Json& found);

private:
    template <class I> static I ReadInteger(const Json& json, const JsonPath& path);
    // The shortest decimal form of a float, so 0.8f is written as 0.8 rather than 0.800000011920929.
    static double WidenFloat(float value);
};

template <class T> class JsonMemberWriter {
public:
    JsonMemberWriter(const T& record, Json& out) : record(record), out(out) {}

    template <class C, class V> JsonMemberWriter& Member(const char* name, V C::*member)
    {
        static_assert(std::is_base_of_v<C, T>, "a member of the record or of one of its bases");
        out[name] = LocalDataJson::ToJson(record.*member);
        return *this;
    }

    template <class G> JsonMemberWriter& WriteOnly(const char* name, G getter)
    {
        out[name] = LocalDataJson::ToJson(getter(record));
        return *this;
    }

private:
    const T& record;
    Json& out;
};

template <class T> class JsonMemberReader {
public:
    JsonMemberReader(const Json& in, T& record, const JsonPath& path) : in(in), record(record), path(path) {}

    template <class C, class V> JsonMemberReader& Member(const char* name, V C::*member)
    {
        static_assert(std::is_base_of_v<C, T>, "a member of the record or of one of its bases");
        auto it = in.find(name);
        if (it != in.end()) {
            LocalDataJson::FromJson(*it, record.*member, JsonPath{&path, name});
        }
        return *this;
    }

    template <class G> JsonMemberReader& WriteOnly(const char*, G) { return *this; }

private:
    const Json& in;
    T& record;
    const JsonPath& path;
};

namespace JsonTraits {
template <class V> struct Vector : std::false_type {
};
template <class U, class A> struct Vector<std::vector<U, A>> : std::true_type {
    using Element = U;
};
template <class V> struct Optional : std::false_type {
};
template <class U> struct Optional<std::optional<U>> : std::true_type {
    using Inner = U;
};
template <class V> struct Observable : std::false_type {
};
template <class U> struct Observable<Engine::ReactiveProperty<U>> : std::true_type {
    using Inner = U;
};
} // namespace JsonTraits

template <class V> Json LocalDataJson::ToJson(const V& value)
{
    if constexpr (JsonRecord<V>) {
        Json object = Json::object();
        JsonMemberWriter<V> writer(value, object);
        V::JsonMembers(writer);
        return object;
    } else if constexpr (JsonTraits::Observable<V>::value) {
        Json object = Json::object();
        object["Value"] = ToJson(value.Value());
        object["HasValue"] = true;
        return object;
    } else if constexpr (JsonTraits::Optional<V>::value) {
        return value ? ToJson(*value) : Json(nullptr);
    } else if constexpr (JsonTraits::Vector<V>::value) {
        Json array = Json::array();
        for (const auto& element : value) {
            array.push_back(ToJson(static_cast<const typename JsonTraits::Vector<V>::Element&>(element)));
        }
        return array;
    } else if constexpr (std::is_enum_v<V>) {
        return Json(static_cast<std::underlying_type_t<V>>(value));
    } else if constexpr (std::is_same_v<V, float>) {
        return Json(WidenFloat(value));
    } else if constexpr (std::is_same_v<V, bool> || std::is_arithmetic_v<V> || std::is_same_v<V, std::string>) {
        return Json(value);
    } else {
        static_assert(sizeof(V) == 0, "this member type has no stored JSON form");
    }
}

template <class V> void LocalDataJson::FromJson(const Json& json, V& target, const JsonPath& path)
{
    if constexpr (JsonRecord<V>) {
        if (json.is_null()) {
            return;
        }
        if (!json.is_object()) {
            Fail(path, "a JSON object", json);
        }
        JsonMemberReader<V> reader(json, target, path);
        V::JsonMembers(reader);
    } else if constexpr (JsonTraits::Observable<V>::value) {
        if (json.is_null()) {
            return;
        }
        if (!json.is_object()) {
            Fail(path, "a JSON object with \"Value\"", json);
        }
        auto it = json.find("Value");
        if (it != json.end()) {
            typename JsonTraits::Observable<V>::Inner value = target.Value();
            FromJson(*it, value, JsonPath{&path, "Value"});
            target.SetValue(std::move(value));
        }
    } else if constexpr (JsonTraits::Optional<V>::value) {
        if (json.is_null()) {
            target.reset();
            return;
        }
        typename JsonTraits::Optional<V>::Inner value{};
        FromJson(json, value, path);
        target = std::move(value);
    } else if constexpr (JsonTraits::Vector<V>::value) {
        if (json.is_null()) {
            return;
        }
        if (!json.is_array()) {
            Fail(path, "a JSON array", json);
        }
        V list;
        list.reserve(json.size());
        long index = 0;
        for (const auto& element : json) {
            typename JsonTraits::Vector<V>::Element value{};
            FromJson(element, value, JsonPath{&path, {}, index++});
            list.push_back(std::move(value));
        }
        target = std::move(list);
    } else if constexpr (std::is_enum_v<V>) {
        target = static_cast<V>(ReadInteger<std::underlying_type_t<V>>(json, path));
    } else if constexpr (std::is_same_v<V, bool>) {
        if (!json.is_boolean()) {
            Fail(path, "true or false", json);
        }
        target = json.get<bool>();
    } else if constexpr (std::is_integral_v<V>) {
        target = ReadInteger<V>(json, path);
    } else if constexpr (std::is_floating_point_v<V>) {
        // JSON has no NaN or infinity: such a value is written as null, and null keeps the member as it is.
        if (json.is_null()) {
            return;
        }
        if (!json.is_number()) {
            Fail(path, "a number", json);
        }
        target = static_cast<V>(json.get<double>());
    } else if constexpr (std::is_same_v<V, std::string>) {
        if (json.is_null()) {
            target.clear();
        } else if (!json.is_string()) {
            Fail(path, "a string", json);
        } else {
            target = json.get<std::string>();
        }
    } else {
        static_assert(sizeof(V) == 0, "this member type has no stored JSON form");
    }
}

template <class I> I LocalDataJson::ReadInteger(const Json& json, const JsonPath& path)
{
    constexpr auto min = std::numeric_limits<I>::min();
    constexpr auto max = std::numeric_limits<I>::max();
    if (json.is_number_unsigned()) {
        auto u = json.get<uint64_t>();
        if (u <= static_cast<uint64_t>(max)) {
            return static_cast<I>(u);
        }
    } else if (json.is_number_integer()) {
        auto i = json.get<int64_t>();
        if (i >= 0 ? static_cast<uint64_t>(i) <= static_cast<uint64_t>(max)
                   : (std::is_signed_v<I> && i >= static_cast<int64_t>(min))) {
            return static_cast<I>(i);
        }
    } else if (json.is_number_float()) {
        // A whole number written with a fraction part (3.0) reads as 3; 3.5 is refused, not rounded.
        double d = json.get<double>();
        if (std::isfinite(d) && d == std::trunc(d) && d >= static_cast<double>(min) &&
            d < static_cast<double>(max) + 1.0) {
            return static_cast<I>(d);
        }
    } else {
        Fail(path, "a whole number", json);
    }
    throw LocalDataFormatException("'" + path.Text() + "': the number is not a whole number in the member's range");
}

} // namespace Kelvane::Scripts::LocalData
