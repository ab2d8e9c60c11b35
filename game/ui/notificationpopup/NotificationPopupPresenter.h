#pragma once

#include "framework/screenflow/presenter/BasePopupPresenter.h"
#include "framework/screenflow/presenter/PopupInfoAttribute.h"
#include "game/ui/common/ButtonListeners.h"
#include "game/ui/notificationpopup/NotificationModel.h"
#include "game/ui/notificationpopup/NotificationPopupView.h"

#include <memory>

namespace UI::Popup {

// The game's notification popup: a title, a text and OK, over a blurred picture of the screen; the buy offer
// reports its outcome with it. OK runs the model's OkAction, which closes the popup and takes the game on, or
// only closes the popup when there is none. Its buttons play no click sound.
//
// A tap outside or the back key while an OkAction is set counts as OK, since OK is the popup's only choice and
// the opener's action is what takes the game on (the buy offer's builds the next level): without it the board
// would be left with nothing to press. Without an OkAction they only close the popup. The OK listener belongs to
// the current open: each open replaces it, each close removes it, so one OK runs only the latest OkAction, once.
class NotificationPopupPresenter
    : public Kelvane::Scripts::ScreenFlow::BaseScreen::Presenter::BasePopupPresenter<NotificationPopupView,
                                                                                     NotificationModel> {
    using Base = Kelvane::Scripts::ScreenFlow::BaseScreen::Presenter::BasePopupPresenter<NotificationPopupView,
                                                                                         NotificationModel>;

public:
    static constexpr Kelvane::Scripts::ScreenFlow::BaseScreen::Presenter::PopupInfoAttribute PopupInfo{
        "NotificationPopupView", true, true, false};

    using Inject = Engine::Inject<Engine::SignalBus, Kelvane::Scripts::ILogService>;

    NotificationPopupPresenter(std::shared_ptr<Engine::SignalBus> signalBus,
                               std::shared_ptr<Kelvane::Scripts::ILogService> logService);

    void BindData(NotificationModel& model) override;
    // Every close that is not OK's (a tap outside, the back key, the screen manager's close of the top).
    Engine::Task<void> CloseViewAsync() override;
    void Dispose() override;

private:
    void OnOk();

    ButtonListeners listeners;
    // OK has run for this open (or the popup is closing): a later OK or close does not run the action again.
    bool handedOver = false;
};

} // namespace UI::Popup
