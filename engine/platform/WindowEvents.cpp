#include "engine/platform/WindowEvents.h"

#include "engine/input/Input.h"
#include "engine/platform/Application.h"

#include <SDL.h>

namespace Engine {

void WindowEvents::Pump()
{
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        Input::ProcessEvent(event);
        if (event.type == SDL_QUIT) {
            Application::RequestQuit();
        } else if (event.type == SDL_WINDOWEVENT) {
            if (event.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                Application::NotifyPause(true);
            } else if (event.window.event == SDL_WINDOWEVENT_RESTORED) {
                Application::NotifyPause(false);
            }
        }
    }
}

void WindowEvents::Shutdown() { SDL_Quit(); }

} // namespace Engine
