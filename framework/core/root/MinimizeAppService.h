#pragma once

#include "engine/core/Time.h"
#include "engine/di/SignalBus.h"
#include "engine/platform/Application.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentInjector.h"
#include "framework/core/localdata/HandleLocalDataServices.h"
#include "framework/core/root/ApplicationPauseSignal.h"
#include "framework/core/root/UpdateTimeAfterFocusSignal.h"

#include <memory>

namespace Kelvane::Scripts {

// Writes every live record when the application goes to the background and when it quits, and measures how
// long it stayed away. It fills its pause and after-focus signals but fires neither of them.
class MinimizeAppService : public Engine::Component {
public:
    using InjectInit = Engine::Inject<Engine::SignalBus, LocalData::HandleLocalDataServices>;

    // Not read by anything.
    static constexpr int MinimizeTimeToReload = 5;

    MinimizeAppService();

    // Takes its services and starts listening to the application's pause and quit callbacks.
    void Init(std::shared_ptr<Engine::SignalBus> signalBus,
              std::shared_ptr<LocalData::HandleLocalDataServices> localDataServices);

    // Pausing (true) writes every live record; resuming (false) only measures the time spent away.
    void OnApplicationPause(bool pauseStatus);
    void OnApplicationQuit();

    const ApplicationPauseSignal& PauseSignal() const { return applicationPauseSignal; }
    const UpdateTimeAfterFocusSignal& AfterFocusSignal() const { return updateTimeAfterFocusSignal; }

private:
    std::shared_ptr<Engine::SignalBus> signalBus;
    std::shared_ptr<LocalData::HandleLocalDataServices> localDataServices;
    ApplicationPauseSignal applicationPauseSignal;
    UpdateTimeAfterFocusSignal updateTimeAfterFocusSignal;
    Engine::Time::LocalTime timeBeforeAppPause;
    Engine::Application::Registration pauseRegistration;
    Engine::Application::Registration quitRegistration;
};

} // namespace Kelvane::Scripts
