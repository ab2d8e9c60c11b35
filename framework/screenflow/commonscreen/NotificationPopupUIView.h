#pragma once

#include "engine/scene/Handle.h"
#include "framework/screenflow/view/BaseView.h"

namespace Engine {
class Button;
class GameObject;
class Text;
} // namespace Engine

namespace Kelvane::Scripts::CommonScreen {

// The view of the framework's notice popup ("UIPopupNotice"): a title, a text, and the buttons of its two forms.
class NotificationPopupUIView : public ScreenFlow::BaseScreen::View::BaseView {
public:
    Engine::Text* TxtTitle() const { return txtTitle.Get(); }
    Engine::Text* TxtContent() const { return txtContent.Get(); }
    Engine::Button* BtnOk() const { return btnOk.Get(); }
    Engine::Button* BtnOkNotice() const { return btnOkNotice.Get(); }
    Engine::Button* BtnCancel() const { return btnCancel.Get(); }
    // The Option form's buttons (OK-notice and cancel).
    Engine::GameObject* NoticeObj() const { return noticeObj.Get(); }
    // The Close form's button (OK).
    Engine::GameObject* CloseObj() const { return closeObj.Get(); }

    // Registers the view for templates: the BaseView fields and "txtTitle", "txtContent", "btnOk", "btnOkNotice",
    // "btnCancel", "noticeObj", "closeObj".
    static void RegisterType();

private:
    Engine::Handle<Engine::Text> txtTitle;
    Engine::Handle<Engine::Text> txtContent;
    Engine::Handle<Engine::Button> btnOk;
    Engine::Handle<Engine::Button> btnOkNotice;
    Engine::Handle<Engine::Button> btnCancel;
    Engine::Handle<Engine::GameObject> noticeObj;
    Engine::Handle<Engine::GameObject> closeObj;
};

} // namespace Kelvane::Scripts::CommonScreen
