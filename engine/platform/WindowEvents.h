#pragma once

namespace Engine {

class RenderDevice;

// The window system's event queue, drained once per frame by the executable's loop: input events go to
// Input, closing the window asks the application to quit, minimising and restoring it pause and resume.
class WindowEvents {
public:
    // Drains the queue. Given the window's device, Input's pointer mapping follows the window: it is set from the
    // device before the first event, and when the window is resized the device takes the new size at once and the
    // mapping with it, so the pointer events after a resize map to the logical pixels the player sees.
    static void Pump(RenderDevice* window = nullptr);
    // Ends the window system (after every window, renderer and audio device is gone).
    static void Shutdown();
};

} // namespace Engine
