#pragma once

namespace Kelvane::Scripts::Widgets {

// Registers the framework's small UI components for templates: VantorButton, RotateUIFollowOrientation,
// ScaleScreenRatio and TViewComponent. Safe to call more than once.
void RegisterWidgetComponentTypes();

} // namespace Kelvane::Scripts::Widgets
