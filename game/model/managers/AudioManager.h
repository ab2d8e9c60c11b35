#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentInjector.h"
#include "engine/scene/Handle.h"
#include "framework/core/assets/IGameAssets.h"
#include "framework/core/pool/ObjectPoolManager.h"
#include "game/model/localdata/UserLocalData.h"

#include <map>
#include <memory>
#include <string>

namespace Managers {

// Plays the background music and the sound effects by the asset keys of their clips, muted by the player's
// settings. One for the application, a component made from its template on an object kept across scenes: every
// audio source is a component added to that object. The music has one source, replaced by each AddAndPlayMusic;
// each sound effect has one source, kept from its AddSFX until the next ClearAllSFX, so playing it again while
// it sounds restarts it. Clips are loaded through the asset cache with automatic release, filed under the scene
// that is current when they are first loaded; a source keeps its clip alive after the cache lets it go.
//
// A key the asset cache cannot load logs one warning naming it and plays nothing; without the player's record
// the settings' defaults (sound and music on) hold. Main thread only.
class AudioManager : public Engine::Component {
public:
    using InjectInit =
        Engine::Inject<GameData::UserLocalData, Kelvane::Scripts::Utilities::ObjectPool::ObjectPoolManager,
                       Kelvane::Scripts::Assets::IGameAssets>;

    static constexpr const char* SfxMissingMessage = "SFX Addressable not exist";

    // Keeps the three (injected); the object pool is held and never used.
    void Init(std::shared_ptr<GameData::UserLocalData> localData,
              std::shared_ptr<Kelvane::Scripts::Utilities::ObjectPool::ObjectPoolManager> objectPoolManager,
              std::shared_ptr<Kelvane::Scripts::Assets::IGameAssets> gameAssets);

    // Replaces the background music: the old source goes, a new one plays `musicName` (looped when `isLoop`),
    // muted when the player's music setting is off.
    void AddAndPlayMusic(const std::string& musicName, bool isLoop);
    // Removes the music source, if there is one.
    void ClearBackGroundMusic();
    // Puts the clip on the music source without starting it (the source stops until its next play).
    void ChangeMusic(const std::string& musicName);

    // Loads a sound effect once and keeps a source ready for it (muted when the sound setting is off); a name
    // already added is left as it is.
    void AddSFX(const std::string& sfxName);
    // Plays the kept source of that name from its start; a name never added logs "SFX Addressable not exist".
    void PlaySFXByName(const std::string& sfxName);
    // Removes every kept sound-effect source.
    void ClearAllSFX();

    // Mutes or unmutes the music source (nothing when there is none).
    void MusicToggle(bool isMute);
    // Mutes or unmutes every sound-effect source kept at this moment.
    void SFXToggle(bool isMute);

    // The music source, or null.
    Engine::AudioSource* MusicSource() const { return musicBG.Get(); }
    // The kept source of a sound effect, or null.
    Engine::AudioSource* SfxSource(const std::string& sfxName) const;
    size_t SfxCount() const { return sfxDictionary.size(); }

private:
    std::shared_ptr<Engine::AudioClip> LoadClip(const std::string& key, const char* what);
    GameData::UserSettingData Settings() const;
    // A new source on the manager's object, holding `clip`, that plays only when asked.
    Engine::AudioSource& AddSource(std::shared_ptr<Engine::AudioClip> clip, bool loop, bool mute);

    Engine::Handle<Engine::AudioSource> musicBG;
    std::map<std::string, Engine::Handle<Engine::AudioSource>> sfxDictionary;
    std::shared_ptr<GameData::UserLocalData> localData;
    std::shared_ptr<Kelvane::Scripts::Utilities::ObjectPool::ObjectPoolManager> objectPoolManager;
    std::shared_ptr<Kelvane::Scripts::Assets::IGameAssets> gameAssets;
};

} // namespace Managers
