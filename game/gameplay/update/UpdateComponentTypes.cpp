/*
 * Ties the UpdateManager type to the string name the component registry knows it by.
 */
#include "game/gameplay/update/UpdateComponentTypes.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/gameplay/update/UpdateManager.h"

namespace GamePlay {

void RegisterUpdateComponentTypes()
{
    Engine::ComponentType<UpdateManager>("UpdateManager");
}

} // namespace GamePlay
