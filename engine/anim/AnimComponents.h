#pragma once

namespace Engine {

// Registers the anim module's component types (SkeletonAnimation, LegacyAnimation, SkeletonGraphic) with the component
// registry. Call once at start-up, before templates are read; calling again is harmless.
void RegisterAnimComponents();

} // namespace Engine
