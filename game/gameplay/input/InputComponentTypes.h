#pragma once

namespace GamePlay {

// Registers the touch reader's component for templates and scenes (call once at start-up, before
// templates are read; calling again is harmless):
//   PlayerInput
void RegisterInputComponentTypes();

} // namespace GamePlay
