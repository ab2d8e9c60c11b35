/*
 * Drains SDL's event queue and turns window events into quit, pause and mapping calls, with Input
 * receiving each event first.
 */
#include "engine/platform/WindowEvents.h"

#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/render/RenderDevice.h"

#include <SDL.h>

namespace Engine {

namespace {

void FollowWindow(RenderDevice& window)
{
    // Copied from the device, so it goes stale whenever the window size changes.
    RenderDevice::WindowMapping m = window.GetWindowMapping();
    Input::SetScreenMapping({m.windowSize, m.viewportOrigin, m.scale});
}

} // namespace

void WindowEvents::Pump(RenderDevice* window)
{
    if (window != nullptr) {
        FollowWindow(*window);
    }
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        Input::ProcessEvent(event);
        if (event.type == SDL_QUIT) {
            Application::RequestQuit();
        } else if (event.type == SDL_WINDOWEVENT) {
            if (event.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                Application::NotifyPause(true);
            } else if (event.window.event == SDL_WINDOWEVENT_RESTORED) {
                // Only a restore event lifts the pause set when the window was minimised.
                Application::NotifyPause(false);
            } else if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && window != nullptr) {
                // The device must take the new size first, since FollowWindow reads the mapping
                // back from it.
                window->FollowWindowSize();
                FollowWindow(*window);
            }
        }
    }
}

void WindowEvents::Shutdown() { SDL_Quit(); }

} // namespace Engine
