#pragma once

#include "engine/di/Installer.h"

namespace Kelvane::Scripts::ScreenFlow::QueueAction {

// The queued presentation actions' bindings in the project-wide container: GameQueueActionServices (also as
// IDisposable, so the container's end disposes what is still queued) and GameQueueActionContext, one cached
// instance each, made on first request. It runs after the screen flow's installer, whose manager and signals the
// services follow.
class GameQueueActionInstaller : public Engine::Installer {
public:
    void InstallBindings() override;
};

} // namespace Kelvane::Scripts::ScreenFlow::QueueAction
