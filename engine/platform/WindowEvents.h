#pragma once

namespace Engine {

// The window system's event queue, drained once per frame by the executable's loop: input events go to
// Input, closing the window asks the application to quit, minimising and restoring it pause and resume.
class WindowEvents {
public:
    static void Pump();
    // Ends the window system (after every window, renderer and audio device is gone).
    static void Shutdown();
};

} // namespace Engine
