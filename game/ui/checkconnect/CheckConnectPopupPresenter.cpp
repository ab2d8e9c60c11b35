/*
 * Ties the popup's reload button to the opener's routine, or to closing, and keeps a spinner
 * turning while that routine works. BindData resets the state and adds the listeners,
 * LoadingInternet makes the single hand-over, and Dispose clears up. The loading flag links them:
 * the first tap sets it, and the next bind or Dispose clears it.
 */
#include "game/ui/checkconnect/CheckConnectPopupPresenter.h"

#include "engine/tween/Tweens.h"

namespace UI::PopUp {

CheckConnectPopupPresenter::CheckConnectPopupPresenter(std::shared_ptr<Engine::SignalBus> signalBus,
                                                       std::shared_ptr<Kelvane::Scripts::ILogService> logService,
                                                       std::shared_ptr<Managers::AudioManager> audio)
    : Base(std::move(signalBus), std::move(logService)), audioManager(std::move(audio))
{
}

void CheckConnectPopupPresenter::BindData(CheckConnectModel& model)
{
    CheckConnectPopupView& view = *View;
    loading = false;
    if (Engine::GameObject* spinnerObject = view.LoadingObj()) {
        spinnerObject->SetActive(false);
    }
    // Added ahead of the reload listener, so the click plays before the action that may close the
    // popup.
    BindSfxToButton();
    Engine::Button* reload = view.ReloadBtn();
    if (reload == nullptr) {
        return;
    }
    if (model.reloadAction) {
        // The lambda keeps its own copy of the action and does not need the model after the bind.
        reload->OnClick().AddListener([this, action = model.reloadAction] { LoadingInternet(action); },
                                      PresenterToken());
    } else {
        reload->OnClick().AddListener([this] { CloseView(); }, PresenterToken());
    }
}

void CheckConnectPopupPresenter::BindSfxToButton()
{
    for (Engine::Button* button : View->gameObject().GetComponentsInChildren<Engine::Button>(true)) {
        button->OnClick().AddListener([this] { PlayBtnClickedSound(); }, PresenterToken());
    }
}

void CheckConnectPopupPresenter::PlayBtnClickedSound()
{
    if (audioManager) {
        audioManager->PlaySFXByName(ClickSound);
    }
}

void CheckConnectPopupPresenter::LoadingInternet(std::function<void()> action)
{
    // The opener's routine already waits for the network: a second one would carry on twice.
    if (loading) {
        return;
    }
    loading = true;
    if (action) {
        action();
    }
    // The action may already have closed the popup or changed the scene, so the view is tested
    // only after it has run.
    Engine::GameObject* spinnerObject = View ? View->LoadingObj() : nullptr;
    if (spinnerObject == nullptr) {
        return;
    }
    spinnerObject->SetActive(true);
    // Each loop adds 360 degrees to the angle reached, on average 180 degrees a second.
    // FastBeyond360 keeps the full circle from being shortened to no turn at all.
    spinner = Engine::Tweens::LocalRotate(spinnerObject->transform(), targetRotate, rotateDuration,
                                          Engine::RotateMode::FastBeyond360)
                  .SetRelative()
                  .SetLoops(-1, Engine::LoopType::Incremental);
}

void CheckConnectPopupPresenter::Dispose()
{
    Base::Dispose();
    // The tween loops without end, so it has to be stopped here.
    spinner.Kill();
    loading = false;
    if (CheckConnectPopupView* view = View.Get()) {
        for (Engine::Button* button : view->gameObject().GetComponentsInChildren<Engine::Button>(true)) {
            button->OnClick().RemoveAllListeners();
        }
    }
}

} // namespace UI::PopUp
