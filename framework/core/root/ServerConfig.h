#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace Kelvane::Editor::ServerConfig {

// The server addresses of the framework's network layer (it reads GameServer and AuthServer). They are
// settings, never part of the program: the settings file assets/settings/ServerConfig.json holds them, and
// the environment variables LANTERNFALL_AUTH_SERVER, LANTERNFALL_GAME_SERVER, LANTERNFALL_MATCHMAKER_SERVER
// and LANTERNFALL_BATTLE_SERVER replace the file's values. An address left unset is empty.
class ServerConfig {
public:
    std::string AuthServer;
    std::string GameServer;
    std::string MatchMakerServer;
    std::string BattleServer;

    // The settings file's path: <assets folder>/settings/ServerConfig.json.
    static std::string SettingsFilePath();
    // Reads the settings file (a missing file leaves every address empty and logs a warning naming it),
    // then applies the environment.
    static std::shared_ptr<ServerConfig> LoadSettings();
    // Reads {"AuthServer": "...", "GameServer": "...", "MatchMakerServer": "...", "BattleServer": "..."}; a
    // member left out stays empty. FormatException naming `sourceName` and the member for malformed JSON or
    // a value that is not a text.
    static std::shared_ptr<ServerConfig> FromJson(std::string_view jsonText, const std::string& sourceName);
    // Replaces each address whose environment variable is set (and not empty).
    void ApplyEnvironment();
};

} // namespace Kelvane::Editor::ServerConfig
