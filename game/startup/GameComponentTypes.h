#pragma once

namespace Installers {

// Every component type of the framework and the game that scenes, templates and views name, and the custom
// timeline tracks. Once per process, before anything is read (more calls change nothing).
void RegisterGameComponentTypes();

// The four scene installers, by the names the scene files give them.
void RegisterSceneInstallers();

} // namespace Installers
