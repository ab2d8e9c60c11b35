#pragma once

#include "engine/di/Installer.h"

namespace Engine {

// Binds the signal bus (one instance) in a container; run once, in the project container, so that
// every scene container resolves the same bus.
class SignalBusInstaller : public Installer {
public:
    void InstallBindings() override;

    static void Install(DiContainer& container);
};

} // namespace Engine
