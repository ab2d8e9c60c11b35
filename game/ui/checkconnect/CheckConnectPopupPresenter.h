#pragma once

#include "engine/core/Math.h"
#include "engine/di/Inject.h"
#include "engine/di/SignalBus.h"
#include "engine/tween/Tween.h"
#include "framework/core/root/ILogService.h"
#include "framework/screenflow/presenter/BasePopupPresenter.h"
#include "game/model/managers/AudioManager.h"
#include "game/ui/checkconnect/CheckConnectModel.h"
#include "game/ui/checkconnect/CheckConnectPopupView.h"

#include <functional>
#include <memory>

namespace UI::PopUp {

// The popup in front of the game while a step needs the network and the device has none. It never tests the
// network itself: a tap on reload hands over to the opener's reloadAction, which waits for the network and goes
// on (closing this popup, or switching scenes), and shows the spinner, turning a full turn every 2 s, meanwhile.
// The hand-over runs once per open: further taps only play the click, so the opener's routine never runs twice.
// Without a reloadAction, reload closes the popup. Every button plays "click_button" before anything else it
// does; the listeners live from each bind to the Dispose that follows its close or hide, and the spinner stops
// then too. No blur behind it, a tap outside does nothing, and it lies under the overlay root.
class CheckConnectPopupPresenter
    : public Kelvane::Scripts::ScreenFlow::BaseScreen::Presenter::BasePopupPresenter<CheckConnectPopupView,
                                                                                     CheckConnectModel> {
    using Base = Kelvane::Scripts::ScreenFlow::BaseScreen::Presenter::BasePopupPresenter<CheckConnectPopupView,
                                                                                         CheckConnectModel>;

public:
    static constexpr Kelvane::Scripts::ScreenFlow::BaseScreen::Presenter::PopupInfoAttribute PopupInfo{
        "CheckConnectPopupView", false, false, true};
    static constexpr const char* ClickSound = "click_button";
    // One full turn about z, every rotateDuration seconds.
    static constexpr Engine::Vector3 targetRotate{0, 0, 360};
    static constexpr float rotateDuration = 2;

    using Inject = Engine::Inject<Engine::SignalBus, Kelvane::Scripts::ILogService, Managers::AudioManager>;

    CheckConnectPopupPresenter(std::shared_ptr<Engine::SignalBus> signalBus,
                               std::shared_ptr<Kelvane::Scripts::ILogService> logService,
                               std::shared_ptr<Managers::AudioManager> audioManager);

    void BindData(CheckConnectModel& model) override;
    void Dispose() override;

    // Every button under the view, inactive ones included, plays the click.
    void BindSfxToButton();
    void PlayBtnClickedSound();
    // Runs the hand-over (the first time in this open) and turns the spinner.
    void LoadingInternet(std::function<void()> action);

    bool IsLoading() const { return loading; }

private:
    std::shared_ptr<Managers::AudioManager> audioManager;
    Engine::Tween spinner;
    bool loading = false;
};

} // namespace UI::PopUp
