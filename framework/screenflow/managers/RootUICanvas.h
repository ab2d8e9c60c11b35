#pragma once

#include "engine/ui/RootCanvas.h"

namespace Kelvane::Scripts::ScreenFlow::Managers {

// A scene's screen canvas with its show, closed and overlay roots (the engine's root canvas; the template
// "RootUICanvas" is one with its roots named, so scenes can place their views under "ShowRoot").
using RootUICanvas = Engine::RootCanvas;

} // namespace Kelvane::Scripts::ScreenFlow::Managers
