/*
 * Init connects the component to the application's pause and quit callbacks, which lead to
 * OnApplicationPause and OnApplicationQuit. Both write the local data through the same store, and
 * a pause also notes the local time, from which the next resume works out the time away. The
 * results stay in the signal members for callers to read.
 */
#include "framework/core/root/MinimizeAppService.h"

#include <chrono>

namespace Kelvane::Scripts {

// Starting the clock at construction gives a resume that comes before any pause a defined point to
// measure from.
MinimizeAppService::MinimizeAppService()
    : applicationPauseSignal{false}, updateTimeAfterFocusSignal{0.0, Utilities::CycleTimeType::Second},
      timeBeforeAppPause(Engine::Time::LocalNow())
{
}

void MinimizeAppService::Init(std::shared_ptr<Engine::SignalBus> bus,
                              std::shared_ptr<LocalData::HandleLocalDataServices> store)
{
    signalBus = std::move(bus);
    localDataServices = std::move(store);
    // The registrations end with the component; a destroyed component that still waits for the end of the
    // frame to go answers nothing.
    pauseRegistration = Engine::Application::AddPauseCallback([this](bool paused) {
        if (!IsDestroyed()) {
            OnApplicationPause(paused);
        }
    });
    quitRegistration = Engine::Application::AddQuitCallback([this] {
        if (!IsDestroyed()) {
            OnApplicationQuit();
        }
    });
}

void MinimizeAppService::OnApplicationPause(bool pauseStatus)
{
    applicationPauseSignal.PauseStatus = pauseStatus;
    const Engine::Time::LocalTime now = Engine::Time::LocalNow();
    if (pauseStatus) {
        timeBeforeAppPause = now;
        // The store is null until Init has run; a direct call before that still updates the signal
        // and the time.
        if (localDataServices) {
            localDataServices->StoreAllToLocal();
        }
    } else {
        // A pause noted at 10:00:00 and a resume at 10:01:30 give 90.0.
        updateTimeAfterFocusSignal.MinimizeTime = std::chrono::duration<double>(now - timeBeforeAppPause).count();
    }
}

void MinimizeAppService::OnApplicationQuit()
{
    if (localDataServices) {
        localDataServices->StoreAllToLocal();
    }
}

} // namespace Kelvane::Scripts
