#pragma once

#include "framework/core/root/ServerConfig.h"

#include <memory>

namespace Kelvane::Editor::ServerConfig {

// The framework's configuration asset. The game's project installer binds the instance it holds; the
// network installer reads its server addresses.
class GameConfig {
public:
    GameConfig() = default;
    explicit GameConfig(std::shared_ptr<Kelvane::Editor::ServerConfig::ServerConfig> serverConfig)
        : ServerConfig(std::move(serverConfig))
    {
    }

    // A configuration whose server addresses come from the settings (ServerConfig::LoadSettings).
    static std::shared_ptr<GameConfig> LoadSettings();

    std::shared_ptr<Kelvane::Editor::ServerConfig::ServerConfig> ServerConfig;
};

// Loads configuration assets from the built-in resources.
class ConfigAssetUtils {
public:
    ConfigAssetUtils() = delete;

    // The ServerConfig stored as the built-in resource `path` (JSON as ServerConfig::FromJson reads it), or
    // null when there is none. `asset` is not used.
    static std::shared_ptr<Kelvane::Editor::ServerConfig::ServerConfig>
    ResourceInstance(const std::shared_ptr<Kelvane::Editor::ServerConfig::ServerConfig>& asset, std::string_view path);
};

} // namespace Kelvane::Editor::ServerConfig
