#pragma once

#include "engine/async/CompletionFlag.h"
#include "engine/async/Task.h"
#include "engine/di/DiContainer.h"
#include "engine/di/SignalBus.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentInjector.h"
#include "engine/scene/Handle.h"
#include "game/gameplay/update/IFixedUpdate.h"
#include "game/gameplay/update/IUpdate.h"
#include "game/gameplay/update/UpdateManager.h"

#include <memory>

namespace GamePlay {

// Base of the game scene's gameplay components. Instead of engine per-frame callbacks, a GameUpdate
// gets OnUpdate and OnFixedUpdate from the scene's UpdateManager, with which it registers the first
// time it is enabled after its injection.
//
// The engine's start, enable and disable callbacks each start a routine that first waits for the
// injection (`isInjected`, completed by Init; once complete the routine goes on at once, inside the
// callback), then:
//   start   -> OnStart()
//   enable  -> register with UpdateManager (once; later enables keep the place), then Enable()
//   disable -> Disable(); the object stays registered, so a disabled object (one resting in the object
//              pool, say) keeps receiving OnUpdate and OnFixedUpdate.
// The routines end with the object: one still waiting when the object is destroyed never runs. An
// exception in a routine ends that routine and is logged.
//
// Subclasses subscribe their signals in Enable and remove them in Disable. A subclass with its own
// injected method lists both, after declaring its own (so that the name finds it). This one completes the
// injection, which runs a waiting Enable at once: a subclass whose Enable uses what its own method brings
// lists its own first:
//     using InjectInit = Engine::InjectMethods<&DrawerController::Init, &GameUpdate::Init>;
class GameUpdate : public Engine::Component, public IUpdate, public IFixedUpdate {
public:
    GameUpdate() = default;
    GameUpdate(const GameUpdate& other) : Engine::Component(other) {}

    // The injection method: keeps the scene's UpdateManager, container and signal bus, then completes
    // `isInjected`.
    void Init(std::shared_ptr<UpdateManager> manager, std::shared_ptr<Engine::DiContainer> diContainer,
              std::shared_ptr<Engine::SignalBus> bus);
    using InjectInit = Engine::InjectMethods<&GameUpdate::Init>;

    bool IsInjected() const { return isInjected.IsSet(); }

    virtual void OnStart() {}
    virtual void Enable() {}
    virtual void Disable() {}
    void OnUpdate() override {}
    void OnFixedUpdate() override {}

    void Start() final;
    void OnEnable() final;
    void OnDisable() final;

protected:
    // The scene's dispatcher (a weak handle: it ends with the scene).
    Engine::Handle<UpdateManager> updateManager;
    // The scene's container, for subclasses that instantiate or inject objects.
    std::shared_ptr<Engine::DiContainer> container;
    std::shared_ptr<Engine::SignalBus> signalBus;
    Engine::CompletionFlag isInjected;

private:
    Engine::Task<void> StartRoutine(Engine::LifetimeToken owner);
    Engine::Task<void> EnableRoutine(Engine::LifetimeToken owner);
    Engine::Task<void> DisableRoutine(Engine::LifetimeToken owner);
};

} // namespace GamePlay
