/*
 * Keeps one music state for the whole process and drives one device voice from it. Play and
 * PlayPlaylist both reach Start, which ends the old voice before it begins a new one. A playlist
 * also registers a per-frame callback that starts the next clip once the voice is no longer
 * active. The playing order is a list of indices, so a shuffle leaves the stored clips where they
 * are.
 */
#include "engine/audio/Music.h"

#include "engine/async/FrameLoop.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Random.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

struct MusicState {
    std::shared_ptr<AudioClip> clip;
    // Zero before the first Start and again after Music::Stop.
    AudioDevice::VoiceId voice = 0;
    float volume = 1;
    bool mute = false;
    std::vector<std::shared_ptr<AudioClip>> playlist;
    std::vector<size_t> order;
    size_t next = 0;
    bool shuffle = false;
    FrameLoop::Registration advance;
};

// Never destroyed, like the device (see AudioDevice.cpp).
MusicState& M()
{
    static auto* state = new MusicState;
    return *state;
}

float Effective(const MusicState& m)
{
    return m.mute ? 0.0f : m.volume;
}

void Start(std::shared_ptr<AudioClip> clip, bool loop)
{
    MusicState& m = M();
    // Must come before the id is overwritten, or the old voice would play on with nothing left to
    // stop it by.
    AudioDevice::Stop(m.voice);
    m.clip = std::move(clip);
    m.voice = AudioDevice::Play(m.clip, {loop, Effective(m), true});
}

void NewRound(MusicState& m)
{
    m.order.resize(m.playlist.size());
    for (size_t i = 0; i < m.order.size(); ++i) {
        m.order[i] = i;
    }
    if (m.shuffle) {
        std::shuffle(m.order.begin(), m.order.end(), Random::Generator());
    }
    m.next = 0;
}

void PlayNextOfPlaylist()
{
    MusicState& m = M();
    // With three clips, next is 3 after the last one starts; the following call then builds a new
    // round and begins at 0.
    if (m.next >= m.order.size()) {
        NewRound(m);
    }
    Start(m.playlist[m.order[m.next++]], false);
}

// Leaves the voice and the clip alone: Play and PlayPlaylist replace them through Start, and Stop
// clears them itself.
void EndPlaylist()
{
    MusicState& m = M();
    m.playlist.clear();
    m.order.clear();
    m.advance.Reset();
}

} // namespace

void Music::Play(std::shared_ptr<AudioClip> clip, bool loop)
{
    // Checked before anything changes, so a rejected call leaves the current music and playlist
    // running.
    if (!clip) {
        throw ArgumentNullException("clip");
    }
    EndPlaylist();
    Start(std::move(clip), loop);
}

void Music::PlayPlaylist(std::vector<std::shared_ptr<AudioClip>> clips, bool shuffle)
{
    if (clips.empty() || std::any_of(clips.begin(), clips.end(), [](const auto& c) { return !c; })) {
        throw ArgumentException("Music::PlayPlaylist needs at least one clip and no null clip");
    }
    EndPlaylist();
    MusicState& m = M();
    m.playlist = std::move(clips);
    m.shuffle = shuffle;
    NewRound(m);
    PlayNextOfPlaylist();
    m.advance = FrameLoop::Main().Add(FramePhase::Update, [] {
        MusicState& s = M();
        if (!s.playlist.empty() && !AudioDevice::IsActive(s.voice)) {
            PlayNextOfPlaylist();
        }
    });
}

void Music::Stop()
{
    MusicState& m = M();
    EndPlaylist();
    AudioDevice::Stop(m.voice);
    m.voice = 0;
    m.clip.reset();
}

void Music::Pause()
{
    AudioDevice::Pause(M().voice);
}

void Music::Resume()
{
    AudioDevice::Resume(M().voice);
}

bool Music::IsPlaying()
{
    AudioDevice::VoiceId voice = M().voice;
    return AudioDevice::IsActive(voice) && !AudioDevice::IsPaused(voice);
}

bool Music::IsPaused()
{
    return AudioDevice::IsPaused(M().voice);
}

std::shared_ptr<AudioClip> Music::Clip()
{
    return M().clip;
}

void Music::SetVolume(float volume)
{
    MusicState& m = M();
    // NaN and both infinities give full volume; finite values are clamped, so 1.5 becomes 1.
    m.volume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
    AudioDevice::SetVolume(m.voice, Effective(m));
}

float Music::Volume()
{
    return M().volume;
}

void Music::SetMute(bool mute)
{
    MusicState& m = M();
    m.mute = mute;
    AudioDevice::SetVolume(m.voice, Effective(m));
}

bool Music::IsMuted()
{
    return M().mute;
}

} // namespace Engine
