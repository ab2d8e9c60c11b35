#pragma once

// Registers the advert test scene's components for scenes: Test and GameManager, with the older popup kit's
// (call once at start-up, before scenes are read; calling again is harmless).
void RegisterTestSceneComponentTypes();
