#pragma once

// The game scene's result screens as the player meets them, for the scripted runs: a view onto the running game
// scene of a GameWorld, where the game scene manager (game/startup) has opened the game screen over the level and
// turns each level's first result into the win or the lose popup. It holds the screen manager, the advert manager
// and the open game screen, and counts the results the game scene took from its log lines. No gtest in here.

#include "engine/core/Log.h"
#include "framework/screenflow/managers/IScreenManager.h"
#include "game/publishing/AdsManager.h"
#include "game/ui/gamescreen/GameScreenPresenter.h"
#include "game/ui/losepopup/LosePopupPresenter.h"
#include "game/ui/winpopup/WinPopupPresenter.h"
#include "tests/support/GameWorld.h"

#include <memory>

namespace GameTesting {

class GameSceneFlow {
public:
    // Over a started world (its level on screen): waits until the game screen is the top screen.
    explicit GameSceneFlow(GameWorld& world) : world(world)
    {
        auto project = world.run->Project();
        screens = project->Resolve<Kelvane::Scripts::ScreenFlow::Managers::IScreenManager>();
        ads = project->Resolve<Publishing::AdsManager>();
        gameScreen = WaitForTop<UI::Screen::GameScreenPresenter>();
    }

    // The results the game scene took (the first of each level).
    int Wins() const { return static_cast<int>(log.Count("[GameScene] Won")); }
    int Losses() const { return static_cast<int>(log.Count("[GameScene] Lost")); }

    // The screen or popup of class T once it is on top with its view, within `seconds` of frames.
    template <class T> std::shared_ptr<T> WaitForTop(double seconds = 10)
    {
        std::shared_ptr<T> top;
        GameWorld::FramesUntil(
            [&] {
                top = std::dynamic_pointer_cast<T>(screens->CurrentActiveScreen().Value());
                return top != nullptr && top->View;
            },
            seconds);
        GameWorld::Frames(25); // its intro
        return top;
    }

    GameWorld& world;
    Engine::LogCapture log;
    std::shared_ptr<Kelvane::Scripts::ScreenFlow::Managers::IScreenManager> screens;
    std::shared_ptr<Publishing::AdsManager> ads;
    std::shared_ptr<UI::Screen::GameScreenPresenter> gameScreen;
};

} // namespace GameTesting
