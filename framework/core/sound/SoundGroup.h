#pragma once

#include "engine/audio/AudioDevice.h"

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

// One named group of the sound service's mixer: a few clips (variations of one sound, asset keys of the
// catalog) played through the engine's audio device at the group's volume. The clips load on the group's first
// play and stay loaded for the run. Main thread only.
class SoundGroup {
public:
    SoundGroup(std::string name, std::vector<std::string> clipKeys, std::weak_ptr<Assets::IGameAssets> gameAssets);
    ~SoundGroup();
    SoundGroup(const SoundGroup&) = delete;
    SoundGroup& operator=(const SoundGroup&) = delete;

    const std::string& Name() const { return name; }
    const std::vector<std::string>& ClipKeys() const { return clipKeys; }

    // Plays one of the group's clips (picked at random when there are several) at `volume` times the group
    // volume; `chained` plays it again each time it ends. Returns the voice, or 0 when nothing could play (a
    // clip that does not load is logged once by the asset cache).
    Engine::AudioDevice::VoiceId Play(float volume, bool chained);
    // Stops every voice of the group that still plays.
    void StopAll();
    // Voices of the group that still play.
    int ActiveVoiceCount();

    float GroupVolume() const { return groupVolume; }
    // 0 to 1; applies at once to the voices that play.
    void SetGroupVolume(float value);

private:
    struct Voice {
        Engine::AudioDevice::VoiceId id;
        float volume;
    };
    void LoadClips();
    void DropEndedVoices();

    std::string name;
    std::vector<std::string> clipKeys;
    std::weak_ptr<Assets::IGameAssets> gameAssets;
    std::vector<std::shared_ptr<Engine::AudioClip>> clips;
    bool clipsLoaded = false;
    float groupVolume = 1;
    std::vector<Voice> voices;
};

} // namespace Kelvane::Scripts::Sound
