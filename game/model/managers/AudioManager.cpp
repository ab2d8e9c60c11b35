/*
 * Turns asset keys into audio sources on this component's own object. AddAndPlayMusic and AddSFX
 * both go through LoadClip, which warns and returns null on failure, and then AddSource, which
 * receives a mute flag derived from Settings. Sources are remembered by handle, so each use asks
 * the handle again and copes with null. Init has to come first, since no clip loads without the
 * asset cache. The toggles act on live sources and leave the stored settings alone.
 */
#include "game/model/managers/AudioManager.h"

#include "engine/assets/AssetSystem.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

namespace Managers {

void AudioManager::Init(std::shared_ptr<GameData::UserLocalData> data,
                        std::shared_ptr<Kelvane::Scripts::Utilities::ObjectPool::ObjectPoolManager> pool,
                        std::shared_ptr<Kelvane::Scripts::Assets::IGameAssets> assets)
{
    localData = std::move(data);
    objectPoolManager = std::move(pool);
    gameAssets = std::move(assets);
}

GameData::UserSettingData AudioManager::Settings() const
{
    return localData ? localData->SettingData : GameData::UserSettingData{};
}

std::shared_ptr<Engine::AudioClip> AudioManager::LoadClip(const std::string& key, const char* what)
{
    // A name the catalog does not know is a content error of the caller: one warning here, instead of a failed
    // load that the asset system would report as well.
    const Engine::AssetSystem* assets = Engine::AssetSystem::Current();
    // Without a current asset system this check is skipped and the load below decides.
    if (assets != nullptr && !assets->Catalog().Contains(key)) {
        Engine::Log::Warning(std::string("AudioManager: there is no ") + what + " '" + key +
                             "' in the asset catalog; nothing plays");
        return nullptr;
    }
    // Stays as the reason when there is no cache; a load that returns null without throwing
    // changes it to "the load failed".
    std::string failure = "no asset cache";
    std::shared_ptr<Engine::AudioClip> clip;
    if (gameAssets) {
        try {
            clip = gameAssets->ForceLoadAsset<Engine::AudioClip>(key, true);
            failure = "the load failed";
        } catch (const std::exception& e) {
            failure = e.what();
        }
    }
    if (!clip) {
        Engine::Log::Warning(std::string("AudioManager: the ") + what + " '" + key + "' did not load (" + failure +
                             "); nothing plays");
    }
    return clip;
}

Engine::AudioSource& AudioManager::AddSource(std::shared_ptr<Engine::AudioClip> clip, bool loop, bool mute)
{
    auto& source = gameObject().AddComponent<Engine::AudioSource>();
    source.SetPlayOnAwake(false);
    source.SetClip(std::move(clip));
    source.SetLoop(loop);
    source.SetMute(mute);
    return source;
}

void AudioManager::AddAndPlayMusic(const std::string& musicName, bool isLoop)
{
    // The old music goes before the new clip is looked up, so a failed load leaves silence, not
    // the previous track.
    ClearBackGroundMusic();
    std::shared_ptr<Engine::AudioClip> clip = LoadClip(musicName, "music");
    if (!clip) {
        return;
    }
    Engine::AudioSource& source = AddSource(std::move(clip), isLoop, !Settings().MusicOn);
    source.Play();
    musicBG = source;
}

void AudioManager::ClearBackGroundMusic()
{
    if (Engine::AudioSource* source = musicBG.Get()) {
        source->Stop();
        Engine::Destroy(*source);
    }
    // Clearing the handle at once makes MusicSource return null, whenever the destroyed component
    // really goes.
    musicBG.Reset();
}

void AudioManager::ChangeMusic(const std::string& musicName)
{
    Engine::AudioSource* source = musicBG.Get();
    if (source == nullptr) {
        return;
    }
    // A failed load keeps the current clip on the source, unlike AddAndPlayMusic.
    if (std::shared_ptr<Engine::AudioClip> clip = LoadClip(musicName, "music")) {
        source->SetClip(std::move(clip));
    }
}

void AudioManager::AddSFX(const std::string& sfxName)
{
    if (sfxDictionary.contains(sfxName)) {
        return;
    }
    std::shared_ptr<Engine::AudioClip> clip = LoadClip(sfxName, "sound");
    // Nothing is stored for a failed load, so a later AddSFX with the same name tries again.
    if (!clip) {
        return;
    }
    sfxDictionary.emplace(sfxName, AddSource(std::move(clip), false, !Settings().SoundOn));
}

Engine::AudioSource* AudioManager::SfxSource(const std::string& sfxName) const
{
    auto it = sfxDictionary.find(sfxName);
    // Null covers both a name that was never added and one whose source is gone.
    return it == sfxDictionary.end() ? nullptr : it->second.Get();
}

void AudioManager::PlaySFXByName(const std::string& sfxName)
{
    Engine::AudioSource* source = SfxSource(sfxName);
    if (source == nullptr) {
        Engine::Log::Warning(SfxMissingMessage);
        return;
    }
    source->Play();
}

void AudioManager::ClearAllSFX()
{
    for (auto& [name, handle] : sfxDictionary) {
        if (Engine::AudioSource* source = handle.Get()) {
            source->Stop();
            Engine::Destroy(*source);
        }
    }
    sfxDictionary.clear();
}

void AudioManager::MusicToggle(bool isMute)
{
    if (Engine::AudioSource* source = musicBG.Get()) {
        source->SetMute(isMute);
    }
}

void AudioManager::SFXToggle(bool isMute)
{
    // A source added later takes its mute from the stored setting, so the caller has to update
    // that too for both to agree.
    for (auto& [name, handle] : sfxDictionary) {
        if (Engine::AudioSource* source = handle.Get()) {
            source->SetMute(isMute);
        }
    }
}

} // namespace Managers
