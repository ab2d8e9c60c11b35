/*
 * Carries out sound requests by name and keeps the audio volumes in step with the settings. Sound
 * groups are looked up in AudioRoot, and playlists go to PlaylistController. Initialize starts a
 * coroutine that waits for the playlists and then subscribes the setters to the settings. Dispose
 * ends both the subscriptions and the lifetime that the coroutine is bound to.
 */
#include "framework/core/sound/MasterVantorSoundManager.h"

#include "engine/async/Awaitables.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"
#include "framework/core/localdata/KelvaneLocalData.h"
#include "framework/core/sound/AudioRoot.h"
#include "framework/core/sound/PlaylistController.h"

namespace Kelvane::Scripts::Sound {

namespace {
// Does not own the service: the constructor sets it and the destructor clears it.
MasterVantorSoundManager* instance = nullptr;
}

MasterVantorSoundManager::MasterVantorSoundManager(std::shared_ptr<PlaylistController> playlists,
                                                   std::shared_ptr<LocalData::KelvaneLocalData> localData,
                                                   std::shared_ptr<AudioRoot> root)
    : playlistController(std::move(playlists)), kelvaneLocalData(std::move(localData)), audioRoot(std::move(root))
{
    instance = this;
}

MasterVantorSoundManager::~MasterVantorSoundManager()
{
    // When B was made after A, destroying A must leave the pointer on B, so it is cleared only by
    // the manager it points to.
    if (instance == this) {
        instance = nullptr;
    }
}

MasterVantorSoundManager* MasterVantorSoundManager::Instance()
{
    return instance;
}

void MasterVantorSoundManager::Initialize()
{
    // Forget lets the coroutine run without being awaited, so Initialize can return before the
    // settings are followed.
    SubscribeSettings().Forget();
}

Engine::Task<void> MasterVantorSoundManager::SubscribeSettings()
{
    // Comes before the wait because the code after it uses this: the bound lifetime is what stops
    // a coroutine that is still waiting when the service ends.
    co_await Engine::BindLifetime(lifetime.Token());
    co_await Engine::WaitUntil([this] { return playlistController->IsReady(); });
    LocalData::IndexSettingRecord& settings = kelvaneLocalData->IndexSettingRecord;
    settings.MuteSound.SetValue(false);
    settings.MuteMusic.SetValue(false);
    // The handlers capture this, so the subscriptions are collected in compositeDisposable for
    // Dispose to end.
    settings.MusicValue.Subscribe([this](const float& value) { SetMusicValue(value); }).AddTo(compositeDisposable);
    settings.SoundValue.Subscribe([this](const float& value) { SetSoundValue(value); }).AddTo(compositeDisposable);
    settings.MasterVolume.Subscribe([this](const bool& value) { SetMasterVolume(value); }).AddTo(compositeDisposable);
}

void MasterVantorSoundManager::PlaySound(const std::string& name, bool isLoop)
{
    SoundGroup* group = audioRoot->FindGroup(name);
    if (group == nullptr) {
        Engine::Log::Warning("[Sound] No sound group named '" + name + "'");
        return;
    }
    group->Play(1.0f, isLoop);
}

void MasterVantorSoundManager::StopAllSound(const std::string& name)
{
    if (SoundGroup* group = audioRoot->FindGroup(name)) {
        group->StopAll();
    }
}

void MasterVantorSoundManager::PlayPlayList(const std::string& playlist, bool random)
{
    // The flag is set first because StartPlaylist reads it when it hands the clips to the music
    // player.
    playlistController->SetShuffle(random);
    playlistController->StartPlaylist(playlist);
}

void MasterVantorSoundManager::SetMasterVolume(bool value)
{
    Engine::AudioDevice::SetMasterVolume(value ? 1.0f : 0.0f);
    // The flag is inverted because true means audible here but silent in MutePlaylists.
    MutePlaylists(!value);
}

void MasterVantorSoundManager::MutePlaylists(bool mute)
{
    if (mute) {
        playlistController->MuteAllPlaylists();
    } else {
        playlistController->UnmuteAllPlaylists();
    }
}

void MasterVantorSoundManager::CheckToMuteSound(bool isMute)
{
    // Writes the same group volume as SetSoundValue, so the later call decides: after
    // SetSoundValue(0.4f), a call with false gives 1, not 0.4.
    for (const auto& group : audioRoot->Groups()) {
        group->SetGroupVolume(isMute ? 0.0f : 1.0f);
    }
}

void MasterVantorSoundManager::CheckToMuteMusic(bool value)
{
    // Shares the playlists' mute state with SetMasterVolume, so the later of the two calls
    // decides.
    MutePlaylists(value);
}

void MasterVantorSoundManager::SetSoundValue(float value)
{
    for (const auto& group : audioRoot->Groups()) {
        group->SetGroupVolume(value);
    }
}

void MasterVantorSoundManager::SetMusicValue(float value)
{
    playlistController->SetPlaylistsMasterVolume(value);
}

void MasterVantorSoundManager::Dispose()
{
    compositeDisposable.Dispose();
    lifetime.End();
}

} // namespace Kelvane::Scripts::Sound
