/*
 * Arms the gate on initialisation and, while it is disarmed, measures each frame how far the
 * recorded player has moved away.
 */
#include "game/gameplay/elements/TeleportElement.h"

#include "engine/scene/ComponentRegistry.h"

namespace GamePlay::Elements {

void TeleportElement::InitElement()
{
    SetElement(Common::ElementType::Teleport);
    canTeleport = true;
}

void TeleportElement::Update()
{
    if (canTeleport) {
        return;
    }
    Engine::Transform* player = playerTransform.Get();
    // The test is strict: at exactly 0.75 the gate stays disarmed, as it does without a player.
    if (player != nullptr && Engine::Vector3::Distance(transform().Position(), player->Position()) > RadiusCollider) {
        canTeleport = true;
    }
}

void TeleportElement::RegisterType()
{
    Engine::ComponentType<TeleportElement>("TeleportElement").Field("gateID", &TeleportElement::gateID);
}

} // namespace GamePlay::Elements
