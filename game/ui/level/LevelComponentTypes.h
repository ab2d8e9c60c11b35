#pragma once

namespace UI::Screen {

// Registers the level-select screen's components for templates and scenes: its view and its page of tiles.
// Safe to call more than once.
void RegisterLevelComponentTypes();

} // namespace UI::Screen
