/*
 * Shows one message and lets its action run at most once per opening, however the popup is
 * dismissed. BindData clears handedOver and OnOk sets it before the action runs. CloseViewAsync
 * reads it to tell a first dismissal, which it turns into an OK, from the close that the action
 * itself asks for, which goes on to the base class.
 */
#include "game/ui/notificationpopup/NotificationPopupPresenter.h"

#include "engine/ui/Text.h"

namespace UI::Popup {

using Kelvane::Scripts::ScreenFlow::BaseScreen::Presenter::ScreenStatus;

NotificationPopupPresenter::NotificationPopupPresenter(std::shared_ptr<Engine::SignalBus> signalBus,
                                                       std::shared_ptr<Kelvane::Scripts::ILogService> logService)
    : Base(std::move(signalBus), std::move(logService))
{
}

void NotificationPopupPresenter::BindData(NotificationModel& model)
{
    NotificationPopupView& view = *View;
    listeners.RemoveAll();
    handedOver = false;
    if (Engine::Text* title = view.TitleTxt()) {
        title->SetText(model.Title);
    }
    if (Engine::Text* content = view.ContentTxt()) {
        content->SetText(model.Content);
    }
    listeners.Add(
        view.OkeBtn(), [this] { OnOk(); }, PresenterToken());
}

void NotificationPopupPresenter::OnOk()
{
    if (handedOver) {
        return;
    }
    handedOver = true;
    // The model is held here: the action may open this popup again with another one.
    std::shared_ptr<NotificationModel> model = Model;
    if (model && model->OkAction) {
        model->OkAction();
    } else {
        Base::CloseViewAsync().Forget();
    }
}

Engine::Task<void> NotificationPopupPresenter::CloseViewAsync()
{
    if (GetScreenStatus() == ScreenStatus::Opened && !handedOver && Model && Model->OkAction) {
        OnOk();
        // The finished task says only that the action was called; a close started by the action
        // may still be under way.
        return Engine::CompletedTask();
    }
    handedOver = true;
    return Base::CloseViewAsync();
}

void NotificationPopupPresenter::Dispose()
{
    Base::Dispose();
    listeners.RemoveAll();
}

} // namespace UI::Popup
