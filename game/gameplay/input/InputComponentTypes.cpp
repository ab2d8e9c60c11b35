/*
 * Makes PlayerInput known to the component registry under its name, without template fields.
 */
#include "game/gameplay/input/InputComponentTypes.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/gameplay/input/PlayerInput.h"

namespace GamePlay {

void RegisterInputComponentTypes()
{
    Engine::ComponentType<PlayerInput>("PlayerInput");
}

} // namespace GamePlay
