#pragma once

namespace Managers {

// Registers ApplicationManager and AudioManager for templates. Call once at start-up, before templates are read;
// calling again is harmless.
void RegisterManagersComponentTypes();

} // namespace Managers
