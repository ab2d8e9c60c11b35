#pragma once

#include "framework/screenflow/managers/IScreenManager.h"
#include "framework/screenflow/presenter/BasePopupPresenter.h"
#include "framework/screenflow/presenter/PopupInfoAttribute.h"
#include "game/model/localdata/UserLocalData.h"
#include "game/model/managers/AudioManager.h"
#include "game/ui/common/ButtonListeners.h"
#include "game/ui/settingpopup/SettingPopupView.h"

#include <memory>

namespace Engine {
class Button;
class GameObject;
} // namespace Engine

namespace UI::Popup {

// The settings popup, opened from the home screen: sound, music and vibration switches in the player's settings
// record, each effective at once (sound mutes every sound effect, music mutes the background music), a rate
// button that hands over to the rate popup, and close. Each open shows the stored switches; the record is
// written with the player's other data by the local data store (on pause and quit). Every button clicks.
// Vibration drives only the platform's activity indicator (nothing else reads it). Under the overlay root,
// without blur; a tap outside does nothing.
class SettingPopupPresenter
    : public Kelvane::Scripts::ScreenFlow::BaseScreen::Presenter::BasePopupPresenter<SettingPopupView> {
    using Base = Kelvane::Scripts::ScreenFlow::BaseScreen::Presenter::BasePopupPresenter<SettingPopupView>;

public:
    static constexpr Kelvane::Scripts::ScreenFlow::BaseScreen::Presenter::PopupInfoAttribute PopupInfo{
        "SettingPopupView", false, false, true};

    using Inject = Engine::Inject<Engine::SignalBus, GameData::UserLocalData, Managers::AudioManager,
                                  Kelvane::Scripts::ScreenFlow::Managers::IScreenManager>;

    SettingPopupPresenter(std::shared_ptr<Engine::SignalBus> signalBus,
                          std::shared_ptr<GameData::UserLocalData> userLocalData,
                          std::shared_ptr<Managers::AudioManager> audioManager,
                          std::shared_ptr<Kelvane::Scripts::ScreenFlow::Managers::IScreenManager> screenManager);

    void BindData() override;
    void Dispose() override;

    void OnSound();
    void OnMusic();
    void OnVibrate();
    // Closes this popup and opens the rate popup (no follow-up).
    void OnRate();

    // Shows `on` and hides `off` when `flag`, the reverse otherwise.
    static void ChangeImg(bool flag, Engine::GameObject* on, Engine::GameObject* off);

private:
    // The toggle's stored state on its two images.
    static void ShowToggle(Engine::Button* toggle, bool flag);
    void InitImage();
    Engine::Task<void> OpenRate();

    std::shared_ptr<GameData::UserLocalData> userLocalData;
    std::shared_ptr<Managers::AudioManager> audioManager;
    std::shared_ptr<Kelvane::Scripts::ScreenFlow::Managers::IScreenManager> screenManager;
    ButtonListeners listeners;
};

} // namespace UI::Popup
