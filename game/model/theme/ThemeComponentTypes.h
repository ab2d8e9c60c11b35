#pragma once

namespace GamePlay::Theme {

// Registers ElementTheme and TargetTheme for templates. Call once at start-up, before templates are read;
// calling again is harmless.
void RegisterThemeComponentTypes();

} // namespace GamePlay::Theme
