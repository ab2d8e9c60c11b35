#pragma once

namespace Kelvane::Scripts::Utilities {

// Registers the idle extras' components for templates and scenes (call once at start-up, before templates are
// read; calling again is harmless):
//   SwipeManager  minSwipeLength, triggerSwipeAtMinLength, useEightDirections
//   Fps
void RegisterExtrasComponentTypes();

} // namespace Kelvane::Scripts::Utilities
