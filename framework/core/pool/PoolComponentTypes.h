#pragma once

namespace Kelvane::Scripts::Utilities::ObjectPool {

// Registers StartupPool for templates and scenes: "startupPoolMode" ("WhenCreated", "BeforeFirstFrame",
// "CallManually") and "startupPools", a list of {"size": n, "prefab": "<template key>"}. Call once at start-up,
// before templates are read; calling again is harmless.
void RegisterPoolComponentTypes();

} // namespace Kelvane::Scripts::Utilities::ObjectPool
