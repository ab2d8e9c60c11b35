#pragma once

#include "framework/screenflow/managers/BaseSceneInstaller.h"

namespace Installers {

// The bindings of the "HomeScene" scene, which end with it: the home, store and level-select screens placed in the
// scene, and HomeSceneManager. Registered for scene files as "HomeSceneInstaller" (RegisterSceneInstallers).
class HomeSceneInstaller : public Kelvane::Scripts::ScreenFlow::Managers::BaseSceneInstaller {
public:
    static constexpr const char* Name = "HomeSceneInstaller";

    void InstallBindings() override;
};

} // namespace Installers
