#pragma once

namespace Tutorial {

// Registers CheckPointTutorial and LineTrackTimeline for templates. Call once at start-up, before templates are
// read; calling again is harmless.
void RegisterTutorialComponentTypes();

} // namespace Tutorial
