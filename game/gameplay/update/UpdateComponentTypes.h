#pragma once

namespace GamePlay {

// Registers the frame dispatcher's component for templates and scenes (call once at start-up, before
// templates are read; calling again is harmless):
//   UpdateManager
void RegisterUpdateComponentTypes();

} // namespace GamePlay
