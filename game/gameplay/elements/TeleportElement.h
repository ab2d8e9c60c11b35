#pragma once

#include "engine/scene/Handle.h"
#include "engine/scene/Transform.h"
#include "game/gameplay/elements/Element.h"

namespace GamePlay::Elements {

// One gate of a teleport pair; the two gates of a pair share `gateID` (template field "gateID"). The boy
// does the jump: he stops, finds the other gate of the same id among the level's gates, sets himself as
// PlayerTransform of both, disarms the gate he arrives on (CanTeleport false) and goes there. A disarmed
// gate re-arms, at a rendered frame, once the boy is more than RadiusCollider away from it, so arriving
// on a gate does not send him straight back.
class TeleportElement : public Common::Element {
public:
    static constexpr float RadiusCollider = 0.75f;

    TeleportElement() = default;
    TeleportElement(const TeleportElement& other) : Common::Element(other), gateID(other.gateID) {}

    int GateID() const { return gateID; }
    void SetGateID(int value) { gateID = value; }
    bool CanTeleport() const { return canTeleport; }
    void SetCanTeleport(bool value) { canTeleport = value; }
    // The boy, once he has used this pair; null before.
    Engine::Transform* PlayerTransform() const { return playerTransform.Get(); }
    void SetPlayerTransform(Engine::Transform* value) { playerTransform = value; }

    // Armed again.
    void InitElement() override;
    void Update() override;

    static void RegisterType();

private:
    int gateID = 0;
    Engine::Handle<Engine::Transform> playerTransform;
    bool canTeleport = true;
};

} // namespace GamePlay::Elements
