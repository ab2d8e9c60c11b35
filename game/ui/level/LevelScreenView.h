#pragma once

#include "engine/scene/Handle.h"
#include "framework/screenflow/view/BaseView.h"

namespace Engine {
class Button;
class RectTransform;
class ScrollRect;
} // namespace Engine

namespace UI::Screen {

// The level-select screen's view, placed in the home scene: the back button and a vertical scroll list of
// tile pages, one list height each. The list's object also carries a button (taps on the list) and the glide
// to a page (ScrollRectToPosition); `levelContainer` is the list's content, which stacks the pages.
class LevelScreenView : public Kelvane::Scripts::ScreenFlow::BaseScreen::View::BaseView {
public:
    Engine::Button* BackBtn() const { return backBtn.Get(); }
    Engine::RectTransform* LevelContainer() const { return levelContainer.Get(); }
    Engine::ScrollRect* ScrollRect() const { return scrollRect.Get(); }

    // Registers the view for templates: BaseView's fields, "backBtn", "levelContainer", "scrollRect".
    static void RegisterType();

private:
    Engine::Handle<Engine::Button> backBtn;
    Engine::Handle<Engine::RectTransform> levelContainer;
    Engine::Handle<Engine::ScrollRect> scrollRect;
};

} // namespace UI::Screen
