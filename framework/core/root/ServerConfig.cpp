/*
 * Builds the server addresses in layers: LoadSettings starts from the settings file, or from empty
 * addresses when it cannot be opened, and then lets environment variables override them. One table
 * links each JSON member, environment variable and field, and both FromJson and ApplyEnvironment
 * walk it. GameConfig::LoadSettings wraps the result, while ConfigAssetUtils::ResourceInstance
 * parses a resource text and leaves the environment out.
 */
#include "framework/core/root/ServerConfig.h"

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/platform/Paths.h"
#include "framework/core/root/GameConfig.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace Kelvane::Editor::ServerConfig {

namespace {

// The field is a pointer to member, so one loop can write a different string of the config for
// each row.
struct AddressField {
    const char* member;
    const char* environment;
    std::string ServerConfig::*field;
};

// A new address needs a field in the class and a row here; both loops then pick it up.
constexpr AddressField addressFields[] = {
    {"AuthServer", "LANTERNFALL_AUTH_SERVER", &ServerConfig::AuthServer},
    {"GameServer", "LANTERNFALL_GAME_SERVER", &ServerConfig::GameServer},
    {"MatchMakerServer", "LANTERNFALL_MATCHMAKER_SERVER", &ServerConfig::MatchMakerServer},
    {"BattleServer", "LANTERNFALL_BATTLE_SERVER", &ServerConfig::BattleServer},
};

} // namespace

std::string ServerConfig::SettingsFilePath()
{
    return Engine::Paths::AssetsFolder() + "/settings/ServerConfig.json";
}

std::shared_ptr<ServerConfig> ServerConfig::FromJson(std::string_view jsonText, const std::string& sourceName)
{
    // The false argument turns parse exceptions off: malformed text gives a discarded value, which
    // the check below rejects together with valid JSON that is not an object, such as an array.
    nlohmann::json json = nlohmann::json::parse(jsonText, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        throw Engine::FormatException(sourceName + ": expected a JSON object with the server addresses");
    }
    auto config = std::make_shared<ServerConfig>();
    for (const AddressField& f : addressFields) {
        auto it = json.find(f.member);
        // A null counts as left out and keeps the field empty, whereas a number such as 8080 is
        // rejected below.
        if (it == json.end() || it->is_null()) {
            continue;
        }
        if (!it->is_string()) {
            throw Engine::FormatException(sourceName + ": " + f.member + ": expected a text (the server address)");
        }
        (*config).*f.field = it->get<std::string>();
    }
    return config;
}

void ServerConfig::ApplyEnvironment()
{
    for (const AddressField& f : addressFields) {
        const char* value = std::getenv(f.environment);
        // An empty variable counts as unset, so it cannot blank an address that the file gave.
        if (value != nullptr && *value != '\0') {
            this->*f.field = value;
        }
    }
}

std::shared_ptr<ServerConfig> ServerConfig::LoadSettings()
{
    const std::string path = SettingsFilePath();
    std::shared_ptr<ServerConfig> config;
    std::ifstream file(path, std::ios::binary);
    if (file) {
        std::ostringstream text;
        text << file.rdbuf();
        config = FromJson(text.str(), path);
    } else {
        Engine::Log::Warning("ServerConfig: the settings file " + path +
                             " is missing; the server addresses are empty until it, or the LANTERNFALL_*_SERVER "
                             "environment variables, set them");
        config = std::make_shared<ServerConfig>();
    }
    // Runs after the file is read so that the variables win: with "a" in the file and "b" in the
    // environment, "b" remains.
    config->ApplyEnvironment();
    return config;
}

std::shared_ptr<GameConfig> GameConfig::LoadSettings()
{
    return std::make_shared<GameConfig>(ServerConfig::LoadSettings());
}

std::shared_ptr<ServerConfig> ConfigAssetUtils::ResourceInstance(const std::shared_ptr<ServerConfig>&,
                                                                 std::string_view path)
{
    // No text gives null, while text that is there but malformed throws from FromJson with the
    // path as its source name.
    std::optional<std::string> text = Engine::Paths::ReadResourceText(path);
    if (!text) {
        return nullptr;
    }
    return ServerConfig::FromJson(*text, std::string(path));
}

} // namespace Kelvane::Editor::ServerConfig
