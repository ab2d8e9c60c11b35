#pragma once

// What the start-up tests share: the whole game in-process (GameWorld) and readers of its screen flow.

#include "framework/screenflow/managers/IScreenManager.h"
#include "game/model/managers/SceneName.h"
#include "tests/support/GameWorld.h"

#include <memory>
#include <string>

namespace StartupTesting {

using GameTesting::GameWorld;

inline std::shared_ptr<Kelvane::Scripts::ScreenFlow::Managers::IScreenManager> Screens(GameWorld& world)
{
    return world.run->Project()->Resolve<Kelvane::Scripts::ScreenFlow::Managers::IScreenManager>();
}

// The presenter on top when it is a T, else null.
template <class T> std::shared_ptr<T> Top(GameWorld& world)
{
    return std::dynamic_pointer_cast<T>(Screens(world)->CurrentActiveScreen().Value());
}

// Runs frames until a T is on top with its view (a few seconds at most); gives it, or null.
template <class T> std::shared_ptr<T> WaitForTop(GameWorld& world, double seconds = 5)
{
    std::shared_ptr<T> top;
    GameWorld::FramesUntil(
        [&] {
            top = Top<T>(world);
            return top != nullptr && top->View != nullptr;
        },
        seconds);
    GameWorld::Frames(20);
    return top;
}

inline bool SceneLoaded(const char* name)
{
    auto scene = Lanternfall::App::GameApp::Scene(name);
    return scene && scene->IsStarted();
}

} // namespace StartupTesting
