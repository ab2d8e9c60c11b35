/*
 * Turns a source's settings into AudioDevice voices and holds just their ids: one for the main
 * clip and a list for one-shots. Volume and mute changes both run through SetVolume, which updates
 * the held voices. Ids of ended voices may linger, because the device ignores an id it no longer
 * knows; 0 means no voice, as real ids start at 1.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {
// NaN would pass through std::clamp, so non-finite values become 1 first; 1.5 also gives 1.
float ClampVolume(float value)
{
    return std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 1.0f;
}
} // namespace

// Voice ids stay behind: with shared ids, destroying one source would silence the other.
AudioSource::AudioSource(const AudioSource& other)
    : Component(other), clip(other.clip), loop(other.loop), mute(other.mute), volume(other.volume),
      playOnAwake(other.playOnAwake)
{
}

AudioSource::~AudioSource()
{
    StopVoices();
}

float AudioSource::Effective(float scale) const
{
    return mute ? 0.0f : volume * scale;
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> value)
{
    // Setting the same clip again must not cut off its current play.
    if (value == clip) {
        return;
    }
    AudioDevice::Stop(voice);
    voice = 0;
    paused = false;
    clip = std::move(value);
}

void AudioSource::SetMute(bool value)
{
    mute = value;
    // Pushes the unchanged volume again so Effective picks up the new mute state; unmuting thus
    // restores the old level.
    SetVolume(volume);
}

void AudioSource::SetVolume(float value)
{
    volume = ClampVolume(value);
    AudioDevice::SetVolume(voice, Effective());
    for (const OneShot& s : oneShots) {
        AudioDevice::SetVolume(s.voice, Effective(s.scale));
    }
}

void AudioSource::Play()
{
    AudioDevice::Stop(voice);
    voice = 0;
    paused = false;
    if (!clip) {
        Log::Warning("AudioSource on '" + Name() + "' has no clip to play");
        return;
    }
    voice = AudioDevice::Play(clip, {loop, Effective(), false});
}

void AudioSource::Stop()
{
    StopVoices();
}

void AudioSource::StopVoices()
{
    AudioDevice::Stop(voice);
    voice = 0;
    paused = false;
    for (const OneShot& s : oneShots) {
        AudioDevice::Stop(s.voice);
    }
    oneShots.clear();
}

void AudioSource::Pause()
{
    // The device counts a paused voice as active, so a second Pause keeps this true, while pausing
    // an ended or absent voice leaves it false.
    paused = AudioDevice::IsActive(voice);
    AudioDevice::Pause(voice);
    for (const OneShot& s : oneShots) {
        AudioDevice::Pause(s.voice);
    }
}

void AudioSource::UnPause()
{
    paused = false;
    AudioDevice::Resume(voice);
    for (const OneShot& s : oneShots) {
        AudioDevice::Resume(s.voice);
    }
}

bool AudioSource::IsPlaying() const
{
    return !paused && AudioDevice::IsActive(voice);
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale)
{
    if (!oneShot) {
        Log::Warning("AudioSource on '" + Name() + "' was asked to play a missing clip once");
        return;
    }
    // Finished one-shots are dropped here, which keeps the list from growing with each play.
    std::erase_if(oneShots, [](const OneShot& s) { return !AudioDevice::IsActive(s.voice); });
    float scale = ClampVolume(volumeScale);
    AudioDevice::VoiceId id = AudioDevice::Play(oneShot, {false, Effective(scale), false});
    if (id != 0) {
        // The scale is kept so later volume changes can reapply it: scale 0.5 at volume 0.4 plays
        // at 0.2.
        oneShots.push_back({id, scale});
    }
}

void AudioSource::OnEnable()
{
    if (playOnAwake && clip) {
        Play();
    }
}

void AudioSource::OnDisable()
{
    StopVoices();
}

void RegisterAudioComponentTypes()
{
    ComponentType<AudioSource>("AudioSource")
        .Property<bool>("loop", &AudioSource::Loop, &AudioSource::SetLoop)
        .Property<bool>("mute", &AudioSource::IsMuted, &AudioSource::SetMute)
        .Property<float>("volume", &AudioSource::Volume, &AudioSource::SetVolume)
        .Property<bool>("playOnAwake", &AudioSource::PlayOnAwake, &AudioSource::SetPlayOnAwake);
}

} // namespace Engine
