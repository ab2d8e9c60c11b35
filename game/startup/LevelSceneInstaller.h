#pragma once

#include "framework/screenflow/managers/BaseSceneInstaller.h"

namespace Installers {

// The bindings of the "LevelScene" scene, which end with it: the level-select screen placed in the scene and
// LevelSceneManager (nothing loads the scene). Registered for scene files as "LevelSceneInstaller"
// (RegisterSceneInstallers).
class LevelSceneInstaller : public Kelvane::Scripts::ScreenFlow::Managers::BaseSceneInstaller {
public:
    static constexpr const char* Name = "LevelSceneInstaller";

    void InstallBindings() override;
};

} // namespace Installers
