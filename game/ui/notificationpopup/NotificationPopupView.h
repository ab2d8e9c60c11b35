#pragma once

#include "engine/scene/Handle.h"
#include "framework/screenflow/view/BaseView.h"

namespace Engine {
class Button;
class Text;
} // namespace Engine

namespace UI::Popup {

// The view of the game's notification popup ("NotificationPopupView"): a title, a text and an OK button.
class NotificationPopupView : public Kelvane::Scripts::ScreenFlow::BaseScreen::View::BaseView {
public:
    Engine::Text* TitleTxt() const { return titleTxt.Get(); }
    Engine::Text* ContentTxt() const { return contentTxt.Get(); }
    Engine::Button* OkeBtn() const { return okBtn.Get(); }

    // Registers the view for templates: the BaseView fields and "titleTxt", "contentTxt", "okBtn".
    static void RegisterType();

private:
    Engine::Handle<Engine::Text> titleTxt;
    Engine::Handle<Engine::Text> contentTxt;
    Engine::Handle<Engine::Button> okBtn;
};

} // namespace UI::Popup
