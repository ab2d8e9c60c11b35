#pragma once

#include "engine/di/Installer.h"

namespace Kelvane::Scripts {

// The application-lifecycle bindings: MinimizeAppService (a new component on a new object, one instance, made
// when the container starts), the pause and after-focus signals, and a factory of AutoCooldownTimer backed by a
// pool of reusable timers.
class ApplicationServiceInstaller : public Engine::Installer {
public:
    void InstallBindings() override;
};

} // namespace Kelvane::Scripts
