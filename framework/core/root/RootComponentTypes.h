#pragma once

namespace Kelvane::Scripts {

// Registers the framework root's scene components for templates and scenes: DetectRotateOrientation and
// GameInfoComponent. Call once at start-up, before templates are read; calling again is harmless.
void RegisterRootComponentTypes();

} // namespace Kelvane::Scripts
