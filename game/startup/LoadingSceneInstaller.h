#pragma once

#include "framework/screenflow/managers/BaseSceneInstaller.h"

namespace Installers {

// The bindings of the "LoadingScene" scene, which end with it: the loading screen placed in the scene. Registered for
// scene files as "LoadingSceneInstaller" (RegisterSceneInstallers).
class LoadingSceneInstaller : public Kelvane::Scripts::ScreenFlow::Managers::BaseSceneInstaller {
public:
    static constexpr const char* Name = "LoadingSceneInstaller";

    void InstallBindings() override;
};

} // namespace Installers
