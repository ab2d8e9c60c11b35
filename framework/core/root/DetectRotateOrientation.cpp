/*
 * Polls the device orientation from a coroutine started in Awake and publishes changes through a
 * reactive property. The isAlive flag, cleared in OnDestroy, ends the loop.
 */
#include "framework/core/root/DetectRotateOrientation.h"

#include "engine/async/Awaitables.h"
#include "engine/core/Log.h"

#include <string>

namespace Kelvane::Scripts {

void DetectRotateOrientation::Awake()
{
    // Must come before the coroutine starts: the loop tests the flag first and would end at once
    // on false.
    isAlive = true;
    // Seeds the state so the first poll does not report the starting orientation as a change.
    state.SetValue(Engine::Device::Orientation());
    DetectOrientation(Token()).Forget();
}

void DetectRotateOrientation::OnDestroy()
{
    isAlive = false;
}

Engine::Task<void> DetectRotateOrientation::DetectOrientation(Engine::LifetimeToken owner)
{
    Engine::Log::Message("Start Detect Orientation");
    while (isAlive) {
        co_await Engine::Delay(0.1);
        const Engine::DeviceOrientation current = Engine::Device::Orientation();
        if (state.Value() != current) {
            state.SetValue(current);
            Engine::Log::Message(std::string("Change Device Orientation = ") + Engine::ToString(current) +
                                 " Screen Orientation = " + Engine::ToString(Engine::Device::GetScreenOrientation()));
        }
    }
}

} // namespace Kelvane::Scripts
