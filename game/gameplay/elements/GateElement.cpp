/*
 * Shows or hides a gate's bar in answer to bus signals. Each enable shows the bar and subscribes,
 * each disable shows it again and unsubscribes, so a reused gate starts closed and does not pile
 * up subscriptions.
 */
#include "game/gameplay/elements/GateElement.h"

#include "engine/scene/ComponentRegistry.h"

namespace GamePlay::Elements {

void GateElement::Enable()
{
    ResetGateState();
    moveSubscription = signalBus->Subscribe<Signals::SetGateMoveSignal>(
        Token(), [this](const Signals::SetGateMoveSignal& signal) { SetGateMove(signal); });
    rotateSubscription = signalBus->Subscribe<Signals::SetGateRotateSignal>(
        Token(), [this](const Signals::SetGateRotateSignal& signal) { SetGateRotate(signal); });
}

void GateElement::Disable()
{
    ResetGateState();
    signalBus->TryUnsubscribe(moveSubscription);
    signalBus->TryUnsubscribe(rotateSubscription);
}

void GateElement::SetGateMove(const Signals::SetGateMoveSignal& signal)
{
    // The signal is not addressed to one gate. A gate with gateID 2 ignores a signal of 3, and
    // enabled gates that share an id open together.
    if (signal.Value != gateID) {
        return;
    }
    if (Engine::GameObject* bar = gate.Get()) {
        bar->SetActive(false);
    }
}

void GateElement::SetGateRotate(const Signals::SetGateRotateSignal&) {}

void GateElement::ResetGateState()
{
    if (Engine::GameObject* bar = gate.Get()) {
        bar->SetActive(true);
    }
}

void GateElement::RegisterType()
{
    Engine::ComponentType<GateElement>("GateElement")
        .Field("gate", &GateElement::gate)
        .Field("gateID", &GateElement::gateID);
}

} // namespace GamePlay::Elements
