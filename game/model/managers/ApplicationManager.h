#pragma once

#include "engine/di/SignalBus.h"
#include "engine/platform/Application.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentInjector.h"

#include <memory>

namespace Managers {

// Tells whether the network can be reached, and turns the application's quit into ApplicationQuitSignal. One for
// the application, a component made from its template. Main thread only.
class ApplicationManager : public Engine::Component {
public:
    using InjectInit = Engine::Inject<Engine::SignalBus>;

    // Keeps the signal bus and listens for the application's quit (injected); the listening ends with the
    // component.
    void Init(std::shared_ptr<Engine::SignalBus> signalBus);

    // True when the platform reports any network reachability (carrier data or a local network).
    bool IsConnected() const;

    // The quit callback: fires ApplicationQuitSignal.
    void OnApplicationQuit();

private:
    std::shared_ptr<Engine::SignalBus> signalBus;
    Engine::Application::Registration quitRegistration;
};

} // namespace Managers
