#pragma once

namespace Engine {

// Registers the render module's component types and their enumerations with the component
// registry (Camera, SpriteRenderer, LineRenderer, Light2D, ParticleSystem), so templates and
// scenes can name them. Call once at start-up, before templates are read; calling again is
// harmless.
void RegisterRenderComponents();

} // namespace Engine
