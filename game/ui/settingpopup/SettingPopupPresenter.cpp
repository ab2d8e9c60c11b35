/*
 * Lets the player flip switches that live directly in the settings record, with no copy kept here.
 * BindData draws the stored state and wires the buttons. Each switch handler then flips the
 * record's field, redraws its toggle and passes the new state to the audio manager or the device.
 * The rate button instead closes this popup and opens the next.
 */
#include "game/ui/settingpopup/SettingPopupPresenter.h"

#include "engine/platform/Device.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "game/model/managers/AudioManager.h"
#include "game/ui/ratepopup/RatePopupPresenter.h"

namespace UI::Popup {

SettingPopupPresenter::SettingPopupPresenter(
    std::shared_ptr<Engine::SignalBus> signalBus, std::shared_ptr<GameData::UserLocalData> localData,
    std::shared_ptr<Managers::AudioManager> audio,
    std::shared_ptr<Kelvane::Scripts::ScreenFlow::Managers::IScreenManager> screens)
    : Base(std::move(signalBus)), userLocalData(std::move(localData)), audioManager(std::move(audio)),
      screenManager(std::move(screens))
{
}

void SettingPopupPresenter::BindData()
{
    SettingPopupView& view = *View;
    InitImage();
    // Clears the previous open's listeners; a switch wired twice would flip twice per tap and seem
    // not to move.
    listeners.RemoveAll();
    const Engine::LifetimeToken owner = PresenterToken();
    listeners.Add(
        view.CloseBtn(), [this] { CloseView(); }, owner);
    listeners.Add(
        view.SoundBtn(), [this] { OnSound(); }, owner);
    listeners.Add(
        view.MusicBtn(), [this] { OnMusic(); }, owner);
    listeners.Add(
        view.VibrateBtn(), [this] { OnVibrate(); }, owner);
    listeners.Add(
        view.RateBtn(), [this] { OnRate(); }, owner);
    listeners.AddClickSounds(view.gameObject(), *audioManager, owner);
}

void SettingPopupPresenter::InitImage()
{
    const GameData::UserSettingData& settings = userLocalData->SettingData;
    ShowToggle(View->VibrateBtn(), settings.VibrateOn);
    ShowToggle(View->MusicBtn(), settings.MusicOn);
    ShowToggle(View->SoundBtn(), settings.SoundOn);
}

void SettingPopupPresenter::ShowToggle(Engine::Button* toggle, bool flag)
{
    // Both images are needed, so a missing button or one with fewer than two children is left
    // undrawn; its setting still changes.
    if (toggle == nullptr || toggle->transform().ChildCount() < 2) {
        return;
    }
    ChangeImg(flag, &toggle->transform().GetChild(0).gameObject(), &toggle->transform().GetChild(1).gameObject());
}

// Exactly one of the two objects ends up active when both are given; a null one is skipped.
void SettingPopupPresenter::ChangeImg(bool flag, Engine::GameObject* on, Engine::GameObject* off)
{
    if (on != nullptr) {
        on->SetActive(flag);
    }
    if (off != nullptr) {
        off->SetActive(!flag);
    }
}

void SettingPopupPresenter::OnSound()
{
    // A reference into the record, so the flip below is already the stored change.
    bool& soundOn = userLocalData->SettingData.SoundOn;
    soundOn = !soundOn;
    ShowToggle(View->SoundBtn(), soundOn);
    // The audio manager is told whether to mute, the opposite of the switch: turning sound on
    // passes false.
    audioManager->SFXToggle(!soundOn);
}

void SettingPopupPresenter::OnMusic()
{
    bool& musicOn = userLocalData->SettingData.MusicOn;
    musicOn = !musicOn;
    ShowToggle(View->MusicBtn(), musicOn);
    // Inverted as for sound: switching music off passes true.
    audioManager->MusicToggle(!musicOn);
}

void SettingPopupPresenter::OnVibrate()
{
    bool& vibrateOn = userLocalData->SettingData.VibrateOn;
    vibrateOn = !vibrateOn;
    ShowToggle(View->VibrateBtn(), vibrateOn);
    // Acts only on a tap; opening the popup shows the stored value without starting or stopping
    // the indicator.
    if (vibrateOn) {
        Engine::Device::StartActivityIndicator();
    } else {
        Engine::Device::StopActivityIndicator();
    }
}

void SettingPopupPresenter::OnRate()
{
    OpenRate().Forget();
}

// Closes this popup before asking for the next one. The model is left empty, so the rate popup
// finds no NextStepAction and simply closes once answered.
Engine::Task<void> SettingPopupPresenter::OpenRate()
{
    co_await Engine::BindLifetime(PresenterToken());
    CloseView();
    co_await screenManager->OpenScreen<RatePopupPresenter>(std::make_shared<RatePopupModel>());
}

void SettingPopupPresenter::Dispose()
{
    Base::Dispose();
    listeners.RemoveAll();
}

} // namespace UI::Popup
