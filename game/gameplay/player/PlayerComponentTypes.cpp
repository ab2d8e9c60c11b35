/*
 * Gathers the registration of the boy's components in one call, leaving template names and fields
 * to each class's own RegisterType.
 */
#include "game/gameplay/player/PlayerComponentTypes.h"

#include "game/gameplay/player/PlayerController.h"
#include "game/gameplay/player/PlayerElement.h"
#include "game/gameplay/player/PlayerSkin.h"

namespace GamePlay::Elements::Player {

void RegisterPlayerComponentTypes()
{
    PlayerController::RegisterType();
    PlayerElement::RegisterType();
    PlayerSkin::RegisterType();
}

} // namespace GamePlay::Elements::Player
