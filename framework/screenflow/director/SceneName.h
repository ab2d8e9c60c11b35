/*
 * Holds the strings ARSceneDirector passes as scene names; each must match the name its scene is
 * loaded by.
 */
#pragma once

namespace Kelvane::Scripts::ScreenFlow::Managers {

// The framework's scene names.
struct SceneName {
    static constexpr const char* Loading = "LoadingScene";
    static constexpr const char* Main = "MainScene";
    static constexpr const char* Login = "LoginScene";
    static constexpr const char* AR = "RadezurER";
};

} // namespace Kelvane::Scripts::ScreenFlow::Managers
