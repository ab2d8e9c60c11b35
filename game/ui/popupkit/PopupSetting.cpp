/*
 * Keeps three on/off switches in step with stored text and with their sprites. Injection hands
 * over the store, then Start wires the buttons and loads the flags through ReadSwitch. From then
 * on each tap goes through Toggle, which flips the flag, redraws it with ShowSwitch and writes it
 * back. The flags hold the state between taps, and the store is read only on loading.
 */
#include "game/ui/popupkit/PopupSetting.h"

#include "engine/core/Log.h"
#include "engine/render/RenderFieldCodecs.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIImage.h"

#include <string>

// Has to run before Start, which reads the switches at once and would otherwise find no store and
// show them all on.
void PopupSetting::Init(std::shared_ptr<Engine::PreferenceStore> store)
{
    preferences = std::move(store);
}

void PopupSetting::Start()
{
    const std::pair<Engine::Button*, void (PopupSetting::*)()> buttons[] = {
        {music.Get(), &PopupSetting::BtnMusic},
        {sound.Get(), &PopupSetting::BtnSound},
        {vibrate.Get(), &PopupSetting::BtnVibrate},
    };
    for (const auto& [button, handler] : buttons) {
        // A button missing from the template is skipped; its switch is still loaded and shown.
        if (button != nullptr) {
            button->OnClick().AddListener([this, handler] { (this->*handler)(); }, Token());
        }
    }
    if (!preferences) {
        Engine::Log::Warning("PopupSetting: no preference store was injected; the switches show \"ON\" and are not "
                             "kept");
    }
    Init();
}

// Overwrites whatever the template put in the three flags, so the stored values win.
void PopupSetting::Init()
{
    isSound = ReadSwitch(SoundKey);
    ShowSwitch(imgSound.Get(), spriteSound, isSound);
    isMusic = ReadSwitch(MusicKey);
    ShowSwitch(imgMusic.Get(), spriteMusic, isMusic);
    isVibrate = ReadSwitch(VibrateKey);
    ShowSwitch(imgVibrate.Get(), spriteVibrate, isVibrate);
}

bool PopupSetting::ReadSwitch(std::string_view key) const
{
    if (!preferences) {
        return true;
    }
    // A number under the key reads as absent, so it gives the default too.
    const std::string value = preferences->GetString(key, On);
    if (value == Off) {
        return false;
    }
    // The odd text stays in the store until the next tap: "yes" reads as on, and the tap then
    // stores "OFF".
    if (value != On) {
        Engine::Log::Warning("PopupSetting: the preference \"" + std::string(key) + "\" holds \"" + value +
                             "\", neither \"ON\" nor \"OFF\"; it reads as \"ON\"");
    }
    return true;
}

void PopupSetting::BtnMusic()
{
    Toggle(isMusic, MusicKey, imgMusic.Get(), spriteMusic);
}

void PopupSetting::BtnSound()
{
    Toggle(isSound, SoundKey, imgSound.Get(), spriteSound);
}

void PopupSetting::BtnVibrate()
{
    Toggle(isVibrate, VibrateKey, imgVibrate.Get(), spriteVibrate);
}

void PopupSetting::Toggle(bool& flag, std::string_view key, Engine::UIImage* image,
                          const std::vector<std::shared_ptr<Engine::Sprite>>& sprites)
{
    // The reference is to the member flag itself, so the flip lasts even with no store. From on, a
    // tap gives false, sprite 0 and "OFF".
    flag = !flag;
    ShowSwitch(image, sprites, flag);
    if (preferences) {
        preferences->SetString(key, flag ? On : Off);
        preferences->Save();
    }
}

void PopupSetting::ShowSwitch(Engine::UIImage* image, const std::vector<std::shared_ptr<Engine::Sprite>>& sprites,
                              bool on)
{
    const size_t index = on ? 1 : 0;
    // A list too short for the index leaves the image as it was: with one sprite, off is drawn but
    // on is not.
    if (image != nullptr && index < sprites.size()) {
        image->SetSprite(sprites[index]);
    }
}

void PopupSetting::RegisterType()
{
    Engine::ComponentType<PopupSetting> type("PopupSetting");
    // The base popup's fields go into the same type entry as the ones added below.
    RegisterPopupFields(type);
    type.Field("music", &PopupSetting::music)
        .Field("sound", &PopupSetting::sound)
        .Field("vibrate", &PopupSetting::vibrate)
        .Field("imgMusic", &PopupSetting::imgMusic)
        .Field("imgSound", &PopupSetting::imgSound)
        .Field("imgVibrate", &PopupSetting::imgVibrate)
        .Field("spriteMusic", &PopupSetting::spriteMusic)
        .Field("spriteSound", &PopupSetting::spriteSound)
        .Field("spriteVibrate", &PopupSetting::spriteVibrate)
        .Field("isMusic", &PopupSetting::isMusic)
        .Field("isSound", &PopupSetting::isSound)
        .Field("isVibrate", &PopupSetting::isVibrate);
}
