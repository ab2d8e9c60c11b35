#pragma once

#include "engine/ui/UIEvent.h"
#include "framework/core/sound/IVantorSoundManager.h"
#include "framework/screenflow/commonscreen/NotificationPopupModel.h"
#include "framework/screenflow/commonscreen/NotificationPopupUIView.h"
#include "framework/screenflow/presenter/BasePopupPresenter.h"
#include "framework/screenflow/presenter/PopupInfoAttribute.h"

#include <memory>
#include <vector>

namespace Kelvane::Scripts::CommonScreen {

// The framework's notice popup: a title and a text (localization keys, shown through their VantorRichText) with
// an OK button (Close form) or OK-notice and cancel buttons (Option form), over a blurred picture of the screen,
// under the overlay root; a tap outside does not close it. Every button plays "button_click" once:
//   OK         starts the close, then runs OkAction
//   OK-notice  starts the close, then runs OkNoticeAction
//   cancel     CloseView: starts the close, then runs CloseAction and CancelAction
// The button listeners live from the bind to the Dispose that follows every close and hide.
class NotificationPopupPresenter
    : public ScreenFlow::BaseScreen::Presenter::BasePopupPresenter<NotificationPopupUIView, NotificationPopupModel> {
    using Base = ScreenFlow::BaseScreen::Presenter::BasePopupPresenter<NotificationPopupUIView, NotificationPopupModel>;

public:
    static constexpr ScreenFlow::BaseScreen::Presenter::PopupInfoAttribute PopupInfo{"UIPopupNotice", true, false,
                                                                                     true};
    static constexpr const char* ClickSound = "button_click";

    using Inject = Engine::Inject<Engine::SignalBus, ILogService, Sound::IVantorSoundManager>;

    NotificationPopupPresenter(std::shared_ptr<Engine::SignalBus> signalBus, std::shared_ptr<ILogService> logService,
                               std::shared_ptr<Sound::IVantorSoundManager> vantorSoundManager);

    void BindData(NotificationPopupModel& model) override;
    // The cancel path (and what every caller of CloseView gets).
    void CloseView() override;
    void Dispose() override;

private:
    void OnOk();
    void OnOkNotice();
    // The two OK paths: one click, the close, then the model's action.
    void CloseAndRun(std::function<void()> NotificationPopupModel::*action);
    void RemoveListeners();

    std::shared_ptr<Sound::IVantorSoundManager> vantorSoundManager;
    std::vector<Engine::UIEvent<>::ListenerId> okListeners;
    std::vector<Engine::UIEvent<>::ListenerId> okNoticeListeners;
    std::vector<Engine::UIEvent<>::ListenerId> cancelListeners;
};

} // namespace Kelvane::Scripts::CommonScreen
