#pragma once

#include "engine/di/SignalSubscription.h"
#include "engine/scene/ComponentInjector.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "game/gameplay/update/GameUpdate.h"
#include "game/model/signals/SetGateMoveSignal.h"
#include "game/model/signals/SetGateRotateSignal.h"

namespace GamePlay::Elements {

// A gate on a cell edge: its bar (template field "gate", the object that carries the bar's sprite and
// solid collider) blocks the pencil until a button of the same `gateID` (template field) is pressed;
// then the bar is hidden for the rest of the level. Every enable and disable shows the bar again. It is
// not an element the boy reads: he is stopped only by where the pencil could go.
class GateElement : public GameUpdate {
public:
    GateElement() = default;
    GateElement(const GateElement& other) : GameUpdate(other), gate(other.gate), gateID(other.gateID) {}

    int GateID() const { return gateID; }
    Engine::GameObject* Gate() const { return gate.Get(); }

    void Enable() override;
    void Disable() override;

    // Hides the bar when the signal names this gate's id.
    void SetGateMove(const Signals::SetGateMoveSignal& signal);
    // Gates do not turn.
    void SetGateRotate(const Signals::SetGateRotateSignal& signal);

    static void RegisterType();

private:
    void ResetGateState();

    Engine::Handle<Engine::GameObject> gate;
    int gateID = 0;
    Engine::SignalSubscription moveSubscription;
    Engine::SignalSubscription rotateSubscription;
};

} // namespace GamePlay::Elements
