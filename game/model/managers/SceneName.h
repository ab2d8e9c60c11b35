#pragma once

namespace Managers {

// The game's four scenes; "LoadingScene" is the first of every run and "LevelScene" is never loaded.
struct SceneName {
    static constexpr const char* LoadingScene = "LoadingScene";
    static constexpr const char* HomeScene = "HomeScene";
    static constexpr const char* LevelScene = "LevelScene";
    static constexpr const char* GameScene = "GameScene";
};

} // namespace Managers
