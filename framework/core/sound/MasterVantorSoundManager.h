#pragma once

#include "engine/async/Task.h"
#include "engine/core/Lifetime.h"
#include "engine/di/IDisposable.h"
#include "engine/di/Inject.h"
#include "engine/reactive/CompositeDisposable.h"
#include "framework/core/sound/IVantorSoundManager.h"

#include <memory>
#include <string>

namespace Kelvane::Scripts::LocalData {
struct KelvaneLocalData;
}

namespace Kelvane::Scripts::Sound {

class AudioRoot;
class PlaylistController;

// The framework's sound service over its mixer (AudioRoot's sound groups and PlaylistController's playlists).
//
// When the container makes it, it waits (checking once a frame) for the playlist controller to be ready, then
// clears the stored MuteSound and MuteMusic of the framework's settings record and follows MusicValue,
// SoundValue and MasterVolume (in that order; each handler runs at once with the current value and again on
// every change) until it is disposed. Instance() is the last one made while it lives. Main thread only.
class MasterVantorSoundManager : public IVantorSoundManager, public Engine::IDisposable {
public:
    using Inject = Engine::Inject<PlaylistController, LocalData::KelvaneLocalData, AudioRoot>;
    using InjectInit = Engine::Inject<>;
    using Interfaces = Engine::Interfaces<IVantorSoundManager, Engine::IDisposable>;

    MasterVantorSoundManager(std::shared_ptr<PlaylistController> playlistController,
                             std::shared_ptr<LocalData::KelvaneLocalData> kelvaneLocalData,
                             std::shared_ptr<AudioRoot> audioRoot);
    ~MasterVantorSoundManager() override;
    MasterVantorSoundManager(const MasterVantorSoundManager&) = delete;
    MasterVantorSoundManager& operator=(const MasterVantorSoundManager&) = delete;

    // The service last made, or null (none made yet, or it is gone).
    static MasterVantorSoundManager* Instance();

    // The container's call right after construction: starts the settings subscription.
    void Init() { Initialize(); }
    void Initialize();

    // Plays the sound group at volume 1; `isLoop` chains it. An unknown group is a warning.
    void PlaySound(const std::string& name, bool isLoop = false) override;
    void StopAllSound(const std::string& name) final;
    // Sets the playlist controller's shuffle flag to `random` and starts the playlist.
    void PlayPlayList(const std::string& playlist, bool random = false) override;
    // Master volume 1 and playlists unmuted when true; 0 and muted when false.
    void SetMasterVolume(bool value);
    // Group volume 0 for every sound group when `isMute`, else 1.
    virtual void CheckToMuteSound(bool isMute);
    // Mutes every playlist when true, unmutes them when false.
    virtual void CheckToMuteMusic(bool value);
    // Group volume of every sound group.
    virtual void SetSoundValue(float value);
    // The playlists' master volume.
    virtual void SetMusicValue(float value);

    // Ends the settings subscription.
    void Dispose() final;

private:
    Engine::Task<void> SubscribeSettings();
    void MutePlaylists(bool mute);

    std::shared_ptr<PlaylistController> playlistController;
    std::shared_ptr<LocalData::KelvaneLocalData> kelvaneLocalData;
    std::shared_ptr<AudioRoot> audioRoot;
    Engine::CompositeDisposable compositeDisposable;
    Engine::Lifetime lifetime;
};

} // namespace Kelvane::Scripts::Sound
