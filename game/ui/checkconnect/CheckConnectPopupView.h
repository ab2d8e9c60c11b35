#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Button.h"
#include "framework/screenflow/view/BaseView.h"

namespace UI::PopUp {

// The check-connection popup's view ("CheckConnectPopupView"): a message, the reload button and the spinner.
// Template fields: the BaseView fields, "reloadBtn" and "loadingObj" (the spinner's object).
class CheckConnectPopupView : public Kelvane::Scripts::ScreenFlow::BaseScreen::View::BaseView {
public:
    Engine::Button* ReloadBtn() const { return reloadBtn.Get(); }
    Engine::GameObject* LoadingObj() const { return loadingObj.Get(); }

    static void RegisterType();

private:
    Engine::Handle<Engine::Button> reloadBtn;
    Engine::Handle<Engine::GameObject> loadingObj;
};

} // namespace UI::PopUp
