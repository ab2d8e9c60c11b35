/*
 * Ties each component type to the text name it is registered under, so a renamed class can keep
 * its name in templates.
 */
#include "framework/core/root/RootComponentTypes.h"

#include "engine/scene/ComponentRegistry.h"
#include "framework/core/root/DetectRotateOrientation.h"
#include "framework/core/root/GameInfoComponent.h"

namespace Kelvane::Scripts {

void RegisterRootComponentTypes()
{
    Engine::ComponentType<DetectRotateOrientation>("DetectRotateOrientation");
    Engine::ComponentType<GameInfoComponent>("GameInfoComponent");
}

} // namespace Kelvane::Scripts
