#pragma once

#include <functional>

namespace UI::Screen {

// Which loading the screen shows: the launch's, with the logo (a 6 s bar), or a level's (a 2 s bar).
enum class LoadingType { Logo = 0, Game = 1 };

// What the loading screen is opened with, made by the scene manager that opens it.
struct LoadingScreenModel {
    UI::Screen::LoadingType LoadingType = UI::Screen::LoadingType::Logo;
    // Run once the bar is full; may be empty.
    std::function<void()> LoadingDoneAction;
};

} // namespace UI::Screen
