/*
 * Makes the subclass hooks wait for injection by running each engine callback as a coroutine that
 * awaits one shared flag. Init sets that flag, and callbacks arriving before or after it take the
 * same path.
 */
#include "game/gameplay/update/GameUpdate.h"

namespace GamePlay {

void GameUpdate::Init(std::shared_ptr<UpdateManager> manager, std::shared_ptr<Engine::DiContainer> diContainer,
                      std::shared_ptr<Engine::SignalBus> bus)
{
    updateManager = Engine::Handle<UpdateManager>(manager.get());
    container = std::move(diContainer);
    signalBus = std::move(bus);
    // Set last: waiting routines may resume inside this call, and EnableRoutine reads
    // updateManager straight away.
    isInjected.Set(true);
}

void GameUpdate::Start()
{
    StartRoutine(Token()).Forget();
}

void GameUpdate::OnEnable()
{
    EnableRoutine(Token()).Forget();
}

void GameUpdate::OnDisable()
{
    DisableRoutine(Token()).Forget();
}

Engine::Task<void> GameUpdate::StartRoutine(Engine::LifetimeToken owner)
{
    co_await isInjected;
    OnStart();
}

Engine::Task<void> GameUpdate::EnableRoutine(Engine::LifetimeToken owner)
{
    co_await isInjected;
    // An empty handle skips only the registration; Enable still runs.
    if (UpdateManager* manager = updateManager.Get()) {
        manager->RegisterUpdate(*this);
        manager->RegisterFixedUpdate(*this);
    }
    Enable();
}

Engine::Task<void> GameUpdate::DisableRoutine(Engine::LifetimeToken owner)
{
    co_await isInjected;
    Disable();
}

} // namespace GamePlay
