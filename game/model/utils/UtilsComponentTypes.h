#pragma once

namespace Utils {

// Registers AnimHelper, SpriteStretch, ScrollRectToPosition and ScaleRectWithScreenRatio for templates. Call
// once at start-up, before templates are read; calling again is harmless.
void RegisterUtilsComponentTypes();

} // namespace Utils
