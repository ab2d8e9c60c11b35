/*
 * Loads the playlists' clips in a coroutine and hands a chosen playlist to the engine's music
 * player. Both constructors start Prepare, which fills the playlists and sets the ready flag at
 * its end; MasterVantorSoundManager waits for the controller to be ready before it follows the
 * settings. Mute and volume are held by Engine::Music rather than here, so they are not tied to
 * one playlist.
 */
#include "framework/core/sound/PlaylistController.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/Music.h"
#include "engine/core/Log.h"
#include "framework/core/assets/IGameAssets.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace Kelvane::Scripts::Sound {

PlaylistController::PlaylistController(std::shared_ptr<Assets::IGameAssets> gameAssets)
{
    // The empty settings only fill the parameter; Prepare replaces them once the asset is read.
    Prepare(std::move(gameAssets), true, {}).Forget();
}

PlaylistController::PlaylistController(std::shared_ptr<Assets::IGameAssets> gameAssets,
                                       const VantorAudioSettings& settings)
{
    Prepare(std::move(gameAssets), false, settings).Forget();
}

PlaylistController::~PlaylistController() = default;

// The parameters are taken by value because the coroutine must own them across its suspensions,
// after the constructor has returned.
Engine::Task<void> PlaylistController::Prepare(std::shared_ptr<Assets::IGameAssets> gameAssets, bool readSettings,
                                               VantorAudioSettings settings)
{
    co_await Engine::BindLifetime(lifetime.Token());
    try {
        if (readSettings) {
            auto document = co_await gameAssets->LoadAssetAsync<nlohmann::json>(VantorAudioSettings::Key, false);
            settings = VantorAudioSettings::Parse(*document, VantorAudioSettings::Key);
        }
        for (const auto& [name, keys] : settings.playlists) {
            // The entry is made before any clip loads, so a playlist whose clips all fail still
            // exists, but empty, and StartPlaylist turns it away.
            std::vector<std::shared_ptr<Engine::AudioClip>>& clips = playlists[name];
            for (const std::string& key : keys) {
                auto handle = gameAssets->LoadAssetAsync<Engine::AudioClip>(key, false);
                if (!handle.IsValid()) {
                    continue;
                }
                try {
                    // Awaiting one clip at a time keeps the order of the settings: with keys a, b
                    // and c where b fails, the list is a, c.
                    clips.push_back(co_await handle);
                } catch (const Engine::OperationCanceledException&) {
                    // Cancellation has to leave the coroutine; the handler below would otherwise
                    // swallow it and the loop would go on to the next clip.
                    throw;
                } catch (const std::exception&) {
                    // The cache has logged the clip that did not load; the playlist goes on without it.
                }
            }
        }
    } catch (const Engine::OperationCanceledException&) {
        throw;
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("[Sound] The playlists are not available: ") + e.what());
    }
    // Reached after a logged failure too, so that waiters go on with whatever was loaded; a
    // cancellation skips it.
    ready = true;
}

bool PlaylistController::StartPlaylist(const std::string& name)
{
    auto it = playlists.find(name);
    // A refused start leaves the current playlist and the music as they were. This also covers a
    // name that Prepare has not reached yet.
    if (it == playlists.end() || it->second.empty()) {
        Engine::Log::Warning("[Sound] No playlist named '" + name + "' with clips to play");
        return false;
    }
    currentPlaylist = name;
    Engine::Music::PlayPlaylist(it->second, shuffle);
    return true;
}

void PlaylistController::MuteAllPlaylists()
{
    Engine::Music::SetMute(true);
}

void PlaylistController::UnmuteAllPlaylists()
{
    Engine::Music::SetMute(false);
}

bool PlaylistController::ArePlaylistsMuted() const
{
    return Engine::Music::IsMuted();
}

void PlaylistController::SetPlaylistsMasterVolume(float value)
{
    // Values outside the range go to the nearest end: 1.5 becomes 1 and -0.2 becomes 0.
    Engine::Music::SetVolume(std::clamp(value, 0.0f, 1.0f));
}

float PlaylistController::PlaylistsMasterVolume() const
{
    return Engine::Music::Volume();
}

} // namespace Kelvane::Scripts::Sound
