#pragma once

#include "engine/di/SignalBus.h"
#include "engine/physics/ITriggerHandler2D.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentInjector.h"
#include "game/model/blueprint/MiscParamBlueprint.h"

#include <memory>

namespace Tutorial {

// The tutorial's checkpoint arrow ("arrow_tut"): when the boy (a collider tagged with the PlayerTag parameter)
// enters its trigger, the arrow hides, ShowNextTutorialSignal fires (the second hint) and PlayerStopSignal fires
// (the boy stops there). Before its injection it ignores contacts. Main thread only.
class CheckPointTutorial : public Engine::Component, public Engine::ITriggerHandler2D {
public:
    using InjectInit = Engine::Inject<BlueprintLocal::MiscParamBlueprint, Engine::SignalBus>;

    CheckPointTutorial() = default;
    CheckPointTutorial(const CheckPointTutorial& other) : Engine::Component(other) {}

    // Keeps the parameter sheet and the signal bus (injected).
    void Init(std::shared_ptr<BlueprintLocal::MiscParamBlueprint> miscParam, std::shared_ptr<Engine::SignalBus> bus);

    void OnTriggerEnter2D(Engine::Collider2D& other) override;

    static void RegisterType();

private:
    std::shared_ptr<BlueprintLocal::MiscParamBlueprint> miscParam;
    std::shared_ptr<Engine::SignalBus> signalBus;
};

} // namespace Tutorial
