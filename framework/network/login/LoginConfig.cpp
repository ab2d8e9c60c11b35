/*
 * Builds the login settings in layers: the struct's defaults, then the JSON file, then the
 * environment, where each later layer replaces only the values it supplies. One table ties a text
 * setting's JSON member and environment variable to its field, and both readers walk it; the port
 * and the waiting time are numbers and are handled apart. A wrong value in the file throws, while
 * an unusable port in the environment is passed over.
 */
#include "framework/network/login/LoginConfig.h"

#include "engine/core/Exceptions.h"
#include "engine/platform/Paths.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace Kelvane::Scripts::Network::Login {

namespace {

// The member pointer lets one loop write any text field, so a new text setting needs its field and
// one row in the table below.
struct TextSetting {
    const char* member;
    const char* environment;
    std::string LoginConfig::*field;
};

constexpr TextSetting textSettings[] = {
    {"GoogleClientId", "LANTERNFALL_GOOGLE_CLIENT_ID", &LoginConfig::GoogleClientId},
    {"GoogleClientSecret", "LANTERNFALL_GOOGLE_CLIENT_SECRET", &LoginConfig::GoogleClientSecret},
    {"GoogleAuthorizationEndpoint", "LANTERNFALL_GOOGLE_AUTHORIZATION_ENDPOINT",
     &LoginConfig::GoogleAuthorizationEndpoint},
    {"GoogleTokenEndpoint", "LANTERNFALL_GOOGLE_TOKEN_ENDPOINT", &LoginConfig::GoogleTokenEndpoint},
    {"GoogleUserInfoEndpoint", "LANTERNFALL_GOOGLE_USER_INFO_ENDPOINT", &LoginConfig::GoogleUserInfoEndpoint},
    {"FacebookAppId", "LANTERNFALL_FACEBOOK_APP_ID", &LoginConfig::FacebookAppId},
    {"FacebookDialogEndpoint", "LANTERNFALL_FACEBOOK_DIALOG_ENDPOINT", &LoginConfig::FacebookDialogEndpoint},
    {"FacebookGraphApi", "LANTERNFALL_FACEBOOK_GRAPH_API", &LoginConfig::FacebookGraphApi},
    {"FacebookRedirectUrl", "LANTERNFALL_FACEBOOK_REDIRECT_URL", &LoginConfig::FacebookRedirectUrl},
    {"ReplyRefreshUrl", "LANTERNFALL_REPLY_REFRESH_URL", &LoginConfig::ReplyRefreshUrl},
};

} // namespace

std::string LoginConfig::SettingsFilePath()
{
    return Engine::Paths::AssetsFolder() + "/settings/LoginConfig.json";
}

std::shared_ptr<LoginConfig> LoginConfig::FromJson(std::string_view jsonText, const std::string& sourceName)
{
    // With exceptions turned off, malformed text gives a discarded value, so both failures end in
    // one FormatException that names the source.
    nlohmann::json json = nlohmann::json::parse(jsonText, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        throw Engine::FormatException(sourceName + ": expected a JSON object with the login settings");
    }
    auto config = std::make_shared<LoginConfig>();
    for (const TextSetting& setting : textSettings) {
        auto it = json.find(setting.member);
        // A missing or null member keeps the default; an empty string is a value and replaces it.
        if (it == json.end() || it->is_null()) {
            continue;
        }
        if (!it->is_string()) {
            throw Engine::FormatException(sourceName + ": " + setting.member + ": expected a text");
        }
        (*config).*setting.field = it->get<std::string>();
    }
    if (auto it = json.find("FacebookListenerPort"); it != json.end() && !it->is_null()) {
        // The number must be written without a minus sign or fraction: 5000 passes, while -1,
        // 5000.0 and 70000 throw. The range is checked before the cast, which would turn 70000
        // into 4464.
        if (!it->is_number_unsigned() || it->get<uint64_t>() == 0 || it->get<uint64_t>() > 65535) {
            throw Engine::FormatException(sourceName + ": FacebookListenerPort: expected a port number (1 to 65535)");
        }
        config->FacebookListenerPort = static_cast<uint16_t>(it->get<uint64_t>());
    }
    if (auto it = json.find("BrowserWaitSeconds"); it != json.end() && !it->is_null()) {
        if (!it->is_number() || !(it->get<double>() > 0)) {
            throw Engine::FormatException(sourceName + ": BrowserWaitSeconds: expected a positive number");
        }
        config->BrowserWaitSeconds = it->get<double>();
    }
    return config;
}

void LoginConfig::ApplyEnvironment()
{
    for (const TextSetting& setting : textSettings) {
        const char* value = std::getenv(setting.environment);
        // An empty variable counts as unset, so it cannot blank a value from the file.
        if (value != nullptr && *value != '\0') {
            this->*setting.field = value;
        }
    }
    if (const char* port = std::getenv("LANTERNFALL_FACEBOOK_LISTENER_PORT"); port != nullptr && *port != '\0') {
        unsigned value = 0;
        const std::string_view text(port);
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        // The whole text must be a number in range: "8080" is taken, while "8080x", "0" and
        // "70000" leave the port as it was, without an error.
        if (error == std::errc() && end == text.data() + text.size() && value > 0 && value <= 65535) {
            FacebookListenerPort = static_cast<uint16_t>(value);
        }
    }
}

std::shared_ptr<LoginConfig> LoginConfig::LoadSettings()
{
    const std::string path = SettingsFilePath();
    std::shared_ptr<LoginConfig> config;
    std::ifstream file(path, std::ios::binary);
    // A file that cannot be opened counts as missing; once open, malformed or empty text throws
    // out of LoadSettings.
    if (file) {
        std::ostringstream text;
        text << file.rdbuf();
        config = FromJson(text.str(), path);
    } else {
        config = std::make_shared<LoginConfig>();
    }
    config->ApplyEnvironment();
    return config;
}

} // namespace Kelvane::Scripts::Network::Login
