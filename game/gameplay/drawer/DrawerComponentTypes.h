#pragma once

namespace GamePlay::Drawer {

// Registers the line drawing's components for templates (call once at start-up, before templates are read;
// calling again is harmless):
//   LineDrawer, PencilDrawer, DrawerController
void RegisterDrawerComponentTypes();

} // namespace GamePlay::Drawer
