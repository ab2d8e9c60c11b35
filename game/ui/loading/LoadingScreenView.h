#pragma once

#include "engine/scene/Handle.h"
#include "framework/screenflow/view/BaseView.h"

namespace Engine {
class Slider;
class Text;
} // namespace Engine

namespace UI::Screen {

// The loading screen's view, placed in the loading and game scenes: an opaque backdrop, the bar and its
// percentage.
class LoadingScreenView : public Kelvane::Scripts::ScreenFlow::BaseScreen::View::BaseView {
public:
    Engine::Slider* GameLoadingSld() const { return gameLoadingSld.Get(); }
    Engine::Text* PercentTxt() const { return percentTxt.Get(); }

    // Registers the view for templates: BaseView's fields, "gameLoadingSld", "percentTxt".
    static void RegisterType();

private:
    Engine::Handle<Engine::Slider> gameLoadingSld;
    Engine::Handle<Engine::Text> percentTxt;
};

} // namespace UI::Screen
