/*
 * Answers reachability queries and forwards the platform's quit callback to the signal bus, which
 * Init has to supply first.
 */
#include "game/model/managers/ApplicationManager.h"

#include "engine/platform/Reachability.h"
#include "game/model/signals/ApplicationQuitSignal.h"

namespace Managers {

void ApplicationManager::Init(std::shared_ptr<Engine::SignalBus> bus)
{
    signalBus = std::move(bus);
    quitRegistration = Engine::Application::AddQuitCallback([this] {
        // The callback captures a bare this, so a component already destroyed must stay silent
        // here.
        if (!IsDestroyed()) {
            OnApplicationQuit();
        }
    });
}

bool ApplicationManager::IsConnected() const
{
    return Engine::Application::InternetReachability() != Engine::NetworkReachability::NotReachable;
}

void ApplicationManager::OnApplicationQuit()
{
    if (signalBus) {
        signalBus->Fire<Signals::Application::ApplicationQuitSignal>();
    }
}

} // namespace Managers
