#pragma once

#include "engine/scene/ComponentInjector.h"
#include "engine/storage/PreferenceStore.h"
#include "game/ui/popupkit/BasePopup.h"

#include <memory>
#include <string_view>
#include <vector>

namespace Engine {
class Sprite;
class UIImage;
} // namespace Engine

// The older kit's settings popup: three switches, music, sound and vibrate, each kept as "ON" or "OFF" in the
// preference store under "MUSIC", "SOUND" and "VIBRATE" and saved at every toggle, so they come back after a
// restart. A switch shows sprite 1 of its pair when on and sprite 0 when off. A key that is absent, or holds
// anything but "ON" or "OFF" (another text, or a number), reads as "ON". The switches affect nothing else.
//
// The store comes with the scene's injection; without it the switches show their defaults, still flip, and keep
// nothing (with a warning). Main thread only.
class PopupSetting : public BasePopup {
public:
    using InjectInit = Engine::Inject<Engine::PreferenceStore>;

    static constexpr const char* SoundKey = "SOUND";
    static constexpr const char* MusicKey = "MUSIC";
    static constexpr const char* VibrateKey = "VIBRATE";
    static constexpr const char* On = "ON";
    static constexpr const char* Off = "OFF";

    PopupSetting() = default;
    PopupSetting(const PopupSetting&) = default;

    // Template fields.
    Engine::Handle<Engine::Button> music;
    Engine::Handle<Engine::Button> sound;
    Engine::Handle<Engine::Button> vibrate;
    Engine::Handle<Engine::UIImage> imgMusic;
    Engine::Handle<Engine::UIImage> imgSound;
    Engine::Handle<Engine::UIImage> imgVibrate;
    // Index 0: off, 1: on.
    std::vector<std::shared_ptr<Engine::Sprite>> spriteMusic;
    std::vector<std::shared_ptr<Engine::Sprite>> spriteSound;
    std::vector<std::shared_ptr<Engine::Sprite>> spriteVibrate;
    bool isMusic = false;
    bool isSound = false;
    bool isVibrate = false;

    void Init(std::shared_ptr<Engine::PreferenceStore> preferences);

    // Wires the three buttons, then Init.
    void Start() override;
    // Reads "SOUND", "MUSIC" and "VIBRATE" (in that order) into the flags and the images.
    void Init();

    void BtnMusic();
    void BtnSound();
    void BtnVibrate();

    // Registers PopupSetting for templates and scenes: the BasePopup fields and those above.
    static void RegisterType();

private:
    bool ReadSwitch(std::string_view key) const;
    void Toggle(bool& flag, std::string_view key, Engine::UIImage* image,
                const std::vector<std::shared_ptr<Engine::Sprite>>& sprites);
    static void ShowSwitch(Engine::UIImage* image, const std::vector<std::shared_ptr<Engine::Sprite>>& sprites,
                           bool on);

    std::shared_ptr<Engine::PreferenceStore> preferences;
};
