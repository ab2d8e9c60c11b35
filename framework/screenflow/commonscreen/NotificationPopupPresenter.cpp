/*
 * Drives the notice popup: binding fills in the texts, shows the button group for the model's type
 * and connects the three buttons. Cancel goes through CloseView, which runs CloseAction and then
 * CancelAction; the two OK buttons go through CloseAndRun, which runs just their own action. Every
 * path closes the popup before it calls the model's actions. The listener ids kept at binding are
 * used by Dispose to disconnect the buttons.
 */
#include "framework/screenflow/commonscreen/NotificationPopupPresenter.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/core/sound/IVantorSoundManager.h"
#include "framework/core/utils/ExtensionMethod.h"

namespace Kelvane::Scripts::CommonScreen {

using Utilities::Extension::ExtensionMethod;

NotificationPopupPresenter::NotificationPopupPresenter(std::shared_ptr<Engine::SignalBus> signalBus,
                                                       std::shared_ptr<ILogService> logService,
                                                       std::shared_ptr<Sound::IVantorSoundManager> sound)
    : Base(std::move(signalBus), std::move(logService)), vantorSoundManager(std::move(sound))
{
}

void NotificationPopupPresenter::BindData(NotificationPopupModel& model)
{
    NotificationPopupUIView& view = *View;
    // The handlers capture this, so their ids are kept for removal. A second bind needs a Dispose
    // in between, or one click would run its handler twice.
    okListeners.push_back(view.BtnOk()->OnClick().AddListener([this] { OnOk(); }));
    okNoticeListeners.push_back(view.BtnOkNotice()->OnClick().AddListener([this] { OnOkNotice(); }));
    cancelListeners.push_back(view.BtnCancel()->OnClick().AddListener([this] { CloseView(); }));
    ExtensionMethod::SetTextLocalization(*view.TxtTitle(), model.Title);
    ExtensionMethod::SetTextLocalization(*view.TxtContent(), model.Content);
    view.NoticeObj()->SetActive(model.Type == NotificationType::Option);
    view.CloseObj()->SetActive(model.Type == NotificationType::Close);
}

void NotificationPopupPresenter::CloseView()
{
    vantorSoundManager->PlaySound(ClickSound, false);
    Base::CloseView();
    // The model is kept: the actions still belong to the popup that was closed.
    std::shared_ptr<NotificationPopupModel> model = Model;
    // The local pointer keeps this model alive even if CloseAction gives the presenter another
    // one, so CancelAction still comes from the same model.
    if (model && model->CloseAction) {
        model->CloseAction();
    }
    if (model && model->CancelAction) {
        model->CancelAction();
    }
}

void NotificationPopupPresenter::OnOk()
{
    CloseAndRun(&NotificationPopupModel::OkAction);
}

void NotificationPopupPresenter::OnOkNotice()
{
    CloseAndRun(&NotificationPopupModel::OkNoticeAction);
}

// The member pointer chooses the action to run: OnOk passes OkAction and OnOkNotice passes
// OkNoticeAction.
void NotificationPopupPresenter::CloseAndRun(std::function<void()> NotificationPopupModel::*action)
{
    vantorSoundManager->PlaySound(ClickSound, false);
    // The base close: no second click, neither CloseAction nor CancelAction.
    Base::CloseView();
    std::shared_ptr<NotificationPopupModel> model = Model;
    // Calling an empty std::function throws, so an action that was left unset is skipped.
    if (model && (*model).*action) {
        ((*model).*action)();
    }
}

void NotificationPopupPresenter::Dispose()
{
    Base::Dispose();
    RemoveListeners();
}

void NotificationPopupPresenter::RemoveListeners()
{
    // The view may be null here; the ids are then cleared without touching a button.
    NotificationPopupUIView* view = View.Get();
    auto remove = [](Engine::Button* button, std::vector<Engine::UIEvent<>::ListenerId>& ids) {
        if (button != nullptr) {
            for (auto id : ids) {
                button->OnClick().RemoveListener(id);
            }
        }
        ids.clear();
    };
    remove(view != nullptr ? view->BtnOk() : nullptr, okListeners);
    remove(view != nullptr ? view->BtnOkNotice() : nullptr, okNoticeListeners);
    remove(view != nullptr ? view->BtnCancel() : nullptr, cancelListeners);
}

} // namespace Kelvane::Scripts::CommonScreen
