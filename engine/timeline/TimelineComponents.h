#pragma once

namespace Engine {

// Registers the timeline's component types (PlayableDirector) with the component registry, and
// what the property tracks drive: the alpha of canvas groups, UI graphics and sprite renderers (in
// that order of preference on one object) and the anchored position of rect transforms. Call once at start-up, before
// templates are read; calling again is harmless. (The track types are registered from the start; see TrackTypes.)
void RegisterTimelineComponents();

} // namespace Engine
