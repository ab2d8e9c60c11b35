/*
 * Ties two manager components to the names templates use for them, so these strings must match the
 * templates.
 */
#include "game/model/managers/ManagersComponentTypes.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/model/managers/ApplicationManager.h"
#include "game/model/managers/AudioManager.h"

namespace Managers {

void RegisterManagersComponentTypes()
{
    Engine::ComponentType<ApplicationManager>("ApplicationManager");
    Engine::ComponentType<AudioManager>("AudioManager");
}

} // namespace Managers
