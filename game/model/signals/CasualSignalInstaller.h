#pragma once

#include "engine/di/Installer.h"

namespace Installers {

// Declares the game's 24 signals on the project-wide signal bus; run once, by the project installer,
// so the signals live for the whole run. Declaring them a second time on the same bus is an error.
class CasualSignalInstaller : public Engine::Installer {
public:
    void InstallBindings() override;
};

} // namespace Installers
