#pragma once

#include "engine/di/Installer.h"

namespace Kelvane::Scripts::Sound {

// Binds the framework's sound service and its mixer, one of each, made on first use:
//   AudioRoot, PlaylistController (both read the "VantorAudio" settings through IGameAssets),
//   IVantorSoundManager -> MasterVantorSoundManager (also as IDisposable, so the container ends it).
// The container it runs on must already bind IGameAssets and KelvaneLocalData (the framework root does).
// It also registers the sound components for templates.
class VantorSoundInstaller : public Engine::Installer {
public:
    void InstallBindings() override;
};

// Registers BaseVantorSFX and VantorPointerEvent with the component registry (harmless when repeated).
void RegisterSoundComponentTypes();

} // namespace Kelvane::Scripts::Sound
