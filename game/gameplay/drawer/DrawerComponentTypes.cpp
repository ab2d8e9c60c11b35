/*
 * Makes the drawing components known to the component registry; the two types with template fields
 * register themselves, while DrawerController registers by name alone.
 */
#include "game/gameplay/drawer/DrawerComponentTypes.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/gameplay/drawer/DrawerController.h"
#include "game/gameplay/drawer/LineDrawer.h"
#include "game/gameplay/drawer/PencilDrawer.h"

namespace GamePlay::Drawer {

void RegisterDrawerComponentTypes()
{
    LineDrawer::RegisterType();
    PencilDrawer::RegisterType();
    Engine::ComponentType<DrawerController>("DrawerController");
}

} // namespace GamePlay::Drawer
