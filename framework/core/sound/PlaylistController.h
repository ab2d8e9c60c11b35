#pragma once

#include "engine/async/Task.h"
#include "engine/core/Lifetime.h"
#include "engine/di/Inject.h"
#include "framework/core/sound/VantorAudioSettings.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class AudioClip;
}

namespace Kelvane::Scripts::Assets {
class IGameAssets;
}

namespace Kelvane::Scripts::Sound {

// The sound service's music: the playlists of the audio settings (VantorAudioSettings), played one clip after
// the other through the engine's music channel. It reads the settings and loads every playlist's clips in the
// background when it is made, and reports IsReady() once that has ended (whatever did not load is logged by the
// asset cache and left out). Main thread only.
class PlaylistController {
public:
    using Inject = Engine::Inject<Assets::IGameAssets>;

    // Reads the settings asset VantorAudioSettings::Key through the cache.
    explicit PlaylistController(std::shared_ptr<Assets::IGameAssets> gameAssets);
    // Takes the settings as given; the clips still load through `gameAssets`.
    PlaylistController(std::shared_ptr<Assets::IGameAssets> gameAssets, const VantorAudioSettings& settings);
    ~PlaylistController();
    PlaylistController(const PlaylistController&) = delete;
    PlaylistController& operator=(const PlaylistController&) = delete;

    bool IsReady() const { return ready; }

    bool IsShuffle() const { return shuffle; }
    void SetShuffle(bool value) { shuffle = value; }
    // Starts the named playlist from its first clip (a random order with the shuffle flag); false, with a
    // warning, for a playlist it does not have or whose clips did not load.
    bool StartPlaylist(const std::string& name);
    // The playlist last started, or "".
    const std::string& CurrentPlaylist() const { return currentPlaylist; }

    void MuteAllPlaylists();
    void UnmuteAllPlaylists();
    bool ArePlaylistsMuted() const;
    // 0 to 1.
    void SetPlaylistsMasterVolume(float value);
    float PlaylistsMasterVolume() const;

private:
    Engine::Task<void> Prepare(std::shared_ptr<Assets::IGameAssets> gameAssets, bool readSettings,
                               VantorAudioSettings settings);

    std::map<std::string, std::vector<std::shared_ptr<Engine::AudioClip>>> playlists;
    std::string currentPlaylist;
    bool ready = false;
    bool shuffle = false;
    Engine::Lifetime lifetime;
};

} // namespace Kelvane::Scripts::Sound
