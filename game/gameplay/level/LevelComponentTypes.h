#pragma once

namespace GamePlay::Level {

// Registers the level's components for templates and scenes: WallCell, AdjustCameraSize. Once, before templates
// are read.
void RegisterLevelComponentTypes();

} // namespace GamePlay::Level
