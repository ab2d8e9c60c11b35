#pragma once

#include "engine/audio/AudioDevice.h"
#include "engine/scene/Component.h"

#include <memory>
#include <vector>

namespace Engine {

class AudioClip;

// Plays a clip from a game object. Several sources may sit on one object, each with
// its own clip, loop, mute and volume. Play restarts the clip from its start;
// PlayOneShot adds overlapping plays of any clip that the source's volume, mute,
// Pause and Stop also act on. A source stops when it is disabled or destroyed.
// Main thread only.
class AudioSource : public Component {
public:
    AudioSource() = default;
    // A copy has the same settings and plays nothing.
    AudioSource(const AudioSource& other);
    AudioSource& operator=(const AudioSource&) = delete;
    ~AudioSource() override;

    const std::shared_ptr<AudioClip>& Clip() const { return clip; }
    // Stops the clip that plays (one-shots go on); the new clip waits for Play.
    void SetClip(std::shared_ptr<AudioClip> value);
    bool Loop() const { return loop; }
    // Takes effect at the next Play.
    void SetLoop(bool value) { loop = value; }
    bool IsMuted() const { return mute; }
    // A muted source keeps playing, unheard.
    void SetMute(bool value);
    float Volume() const { return volume; }
    // 0 to 1; applies at once.
    void SetVolume(float value);
    // Plays the clip each time the source becomes enabled on an active object (true
    // by default, so a template's source with a clip sounds when it appears).
    bool PlayOnAwake() const { return playOnAwake; }
    void SetPlayOnAwake(bool value) { playOnAwake = value; }

    // Plays the clip from its start (a source without a clip logs a warning).
    void Play();
    void Stop();
    void Pause();
    void UnPause();
    // The clip was started by Play and has neither ended nor been stopped or paused.
    bool IsPlaying() const;
    void PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale = 1);

    void OnEnable() override;
    void OnDisable() override;

private:
    float Effective(float scale = 1) const;
    void StopVoices();

    std::shared_ptr<AudioClip> clip;
    bool loop = false;
    bool mute = false;
    float volume = 1;
    bool playOnAwake = true;
    bool paused = false;

    AudioDevice::VoiceId voice = 0;
    struct OneShot {
        AudioDevice::VoiceId voice;
        float scale;
    };
    std::vector<OneShot> oneShots;
};

// Registers AudioSource for templates: "loop", "mute", "volume", "playOnAwake".
void RegisterAudioComponentTypes();

} // namespace Engine
