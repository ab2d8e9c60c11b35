#pragma once

#include "framework/screenflow/managers/BaseSceneInstaller.h"

namespace Installers {

// The bindings of the "GameScene" scene, which end with it: the frame dispatcher, the loading screen placed in the
// scene, GameSceneManager, the level builder, the touch reader, the line and its drawer, the drawing strategy's factory
// and the tutorial. Registered for scene files as "GameSceneInstaller" (RegisterSceneInstallers).
class GameSceneInstaller : public Kelvane::Scripts::ScreenFlow::Managers::BaseSceneInstaller {
public:
    static constexpr const char* Name = "GameSceneInstaller";

    void InstallBindings() override;
};

} // namespace Installers
