/*
 * Looks up SDK keys by SDK and member name in two sources. FromJson fills a two-level map from the
 * settings text, checking its shape on the way; Get asks the environment first and the map second.
 * LoadSettings reads the file for FromJson: a missing file is tolerated, but the FormatException
 * of a malformed one reaches the caller.
 */
#include "engine/sdk/SdkSettings.h"

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/platform/Paths.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace Engine {

namespace {

// "devKey" -> "DEV_KEY", "appID" -> "APP_ID", "appToken" -> "APP_TOKEN".
std::string UpperWords(std::string_view name)
{
    std::string out;
    for (size_t i = 0; i < name.size(); ++i) {
        // The character functions need a value in the range of unsigned char; a negative char
        // would be undefined behaviour.
        const auto c = static_cast<unsigned char>(name[i]);
        if (i > 0 && std::isupper(c) && std::islower(static_cast<unsigned char>(name[i - 1]))) {
            out += '_';
        }
        // Other characters become underscores: "ad-unit" gives "AD_UNIT".
        out += std::isalnum(c) ? static_cast<char>(std::toupper(c)) : '_';
    }
    return out;
}

} // namespace

std::string SdkSettings::SettingsFilePath()
{
    return Paths::AssetsFolder() + "/settings/Sdk.json";
}

std::string SdkSettings::EnvironmentName(std::string_view sdk, std::string_view member)
{
    return "LANTERNFALL_" + UpperWords(sdk) + "_" + UpperWords(member);
}

std::shared_ptr<SdkSettings> SdkSettings::FromJson(std::string_view jsonText, const std::string& sourceName)
{
    // With exceptions turned off, a syntax error comes back as a discarded value, which the next
    // check reports under the source's name.
    const nlohmann::json json = nlohmann::json::parse(jsonText, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        throw FormatException(sourceName + ": expected a JSON object with one object of settings per SDK");
    }
    auto settings = std::make_shared<SdkSettings>();
    for (const auto& [sdk, members] : json.items()) {
        if (!members.is_object()) {
            throw FormatException(sourceName + ": " + sdk + ": expected an object of settings");
        }
        for (const auto& [member, value] : members.items()) {
            // A null counts as not given, so Get later finds no entry for it.
            if (value.is_null()) {
                continue;
            }
            if (!value.is_string()) {
                throw FormatException(sourceName + ": " + sdk + "." + member + ": expected a text");
            }
            settings->values[sdk][member] = value.get<std::string>();
        }
    }
    return settings;
}

std::shared_ptr<SdkSettings> SdkSettings::LoadSettings()
{
    const std::string path = SettingsFilePath();
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        Log::Warning("[SDK] The settings file " + path +
                     " is missing; SDK keys come only from the LANTERNFALL_<SDK>_<MEMBER> environment variables");
        return std::make_shared<SdkSettings>();
    }
    std::ostringstream text;
    text << file.rdbuf();
    return FromJson(text.str(), path);
}

std::string SdkSettings::Get(std::string_view sdk, std::string_view member) const
{
    const std::string name = EnvironmentName(sdk, member);
    // The environment is read at each call, not stored, so it also wins over a value given to Set.
    if (const char* value = std::getenv(name.c_str()); value != nullptr && *value != '\0') {
        return value;
    }
    // The maps' transparent comparison lets find take a string_view without building a string, and
    // find, unlike the index operator, adds no entry.
    if (auto s = values.find(sdk); s != values.end()) {
        if (auto m = s->second.find(member); m != s->second.end()) {
            return m->second;
        }
    }
    return {};
}

void SdkSettings::Set(std::string sdk, std::string member, std::string value)
{
    values[std::move(sdk)][std::move(member)] = std::move(value);
}

} // namespace Engine
