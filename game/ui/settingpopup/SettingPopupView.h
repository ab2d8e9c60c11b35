#pragma once

#include "engine/scene/Handle.h"
#include "framework/screenflow/view/BaseView.h"

namespace Engine {
class Button;
} // namespace Engine

namespace UI::Popup {

// The view of the settings popup ("SettingPopupView"): close, the sound, music and vibration toggles and rate.
// Each toggle button has its on-image as child 0 and its off-image as child 1.
class SettingPopupView : public Kelvane::Scripts::ScreenFlow::BaseScreen::View::BaseView {
public:
    Engine::Button* CloseBtn() const { return closeBtn.Get(); }
    Engine::Button* SoundBtn() const { return soundBtn.Get(); }
    Engine::Button* MusicBtn() const { return musicBtn.Get(); }
    Engine::Button* VibrateBtn() const { return vibrateBtn.Get(); }
    Engine::Button* RateBtn() const { return rateBtn.Get(); }

    // Registers the view for templates: the BaseView fields and "closeBtn", "soundBtn", "musicBtn",
    // "vibrateBtn", "rateBtn".
    static void RegisterType();

private:
    Engine::Handle<Engine::Button> closeBtn;
    Engine::Handle<Engine::Button> soundBtn;
    Engine::Handle<Engine::Button> musicBtn;
    Engine::Handle<Engine::Button> vibrateBtn;
    Engine::Handle<Engine::Button> rateBtn;
};

} // namespace UI::Popup
