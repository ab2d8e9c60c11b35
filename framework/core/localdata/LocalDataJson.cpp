/*
 * Does the type-independent work of the JSON form: parsing and printing text, naming the place of
 * a fault, masking credentials and converting floats. Populate starts with ParseObject and reports
 * wrong forms through Fail, while Write ends in Dump. Masking changes the tree it is given, so
 * text meant for storage has to be dumped first.
 */
#include "framework/core/localdata/LocalDataJson.h"

#include <array>
#include <charconv>

namespace Kelvane::Scripts::LocalData {

std::string JsonPath::Text() const
{
    std::string parentText = parent ? parent->Text() : std::string();
    // A list element carries an index and no name, while the default index -1 marks a member. The
    // nameless root adds nothing, so a first-level member gets no leading dot.
    if (index >= 0) {
        return parentText + "[" + std::to_string(index) + "]";
    }
    if (parentText.empty()) {
        return std::string(name);
    }
    return parentText + "." + std::string(name);
}

bool LocalDataJson::IsCredentialMember(std::string_view name)
{
    return name == "AccessToken" || name == "RefreshToken" || name == "JwtToken";
}

void LocalDataJson::MaskCredentials(Json& json)
{
    if (json.is_object()) {
        for (auto it = json.begin(); it != json.end(); ++it) {
            // A credential holding an object or array is replaced whole; null stays visible as
            // unset.
            if (IsCredentialMember(it.key()) && !it.value().is_null()) {
                it.value() = std::string(Mask);
            } else {
                MaskCredentials(it.value());
            }
        }
    } else if (json.is_array()) {
        for (auto& element : json) {
            MaskCredentials(element);
        }
    }
}

std::string LocalDataJson::Dump(const Json& json)
{
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

Json LocalDataJson::ParseObject(std::string_view text)
{
    Json json;
    try {
        json = Json::parse(text.begin(), text.end());
    } catch (const Json::parse_error& e) {
        // The parser's own message quotes the text around the fault; only its position is given here.
        throw LocalDataFormatException("the text is not valid JSON (error at byte " + std::to_string(e.byte) + ")");
    }
    if (!json.is_object()) {
        throw LocalDataFormatException(std::string("the text is JSON ") + json.type_name() + ", not a JSON object");
    }
    return json;
}

void LocalDataJson::Fail(const JsonPath& path, std::string_view expected, const Json& found)
{
    std::string where = path.Text();
    throw LocalDataFormatException("'" + (where.empty() ? std::string("(record)") : where) + "': expected " +
                                   std::string(expected) + ", found JSON " + found.type_name());
}

double LocalDataJson::WidenFloat(float value)
{
    // Infinity and NaN pass through unchanged, and Dump prints them as null.
    if (!std::isfinite(value)) {
        return static_cast<double>(value);
    }
    // Printing 0.8f gives "0.8", and parsing that yields the double nearest to 0.8 instead of the
    // float's exact value.
    std::array<char, 32> buffer{};
    auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    double wide = static_cast<double>(value);
    std::from_chars(buffer.data(), written.ptr, wide);
    return wide;
}

} // namespace Kelvane::Scripts::LocalData
