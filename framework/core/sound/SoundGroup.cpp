/*
 * Turns a play request into a voice on the engine's audio device and remembers that voice, so that
 * later calls can stop it or change its loudness. Playing, counting and changing the group volume
 * first sweep out the voices the device no longer reports as active.
 */
#include "framework/core/sound/SoundGroup.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Random.h"
#include "framework/core/assets/IGameAssets.h"

#include <algorithm>

namespace Kelvane::Scripts::Sound {

SoundGroup::SoundGroup(std::string name, std::vector<std::string> clipKeys,
                       std::weak_ptr<Assets::IGameAssets> gameAssets)
    : name(std::move(name)), clipKeys(std::move(clipKeys)), gameAssets(std::move(gameAssets))
{
}

SoundGroup::~SoundGroup() = default;

void SoundGroup::LoadClips()
{
    if (clipsLoaded) {
        return;
    }
    // Set before the attempt, so a group whose asset service is gone or whose clips fail to load
    // stays silent instead of trying again on each play.
    clipsLoaded = true;
    auto assets = gameAssets.lock();
    if (!assets) {
        return;
    }
    for (const std::string& key : clipKeys) {
        if (auto clip = assets->ForceLoadAsset<Engine::AudioClip>(key, false)) {
            clips.push_back(std::move(clip));
        }
    }
}

void SoundGroup::DropEndedVoices()
{
    std::erase_if(voices, [](const Voice& v) { return !Engine::AudioDevice::IsActive(v.id); });
}

Engine::AudioDevice::VoiceId SoundGroup::Play(float volume, bool chained)
{
    LoadClips();
    if (clips.empty()) {
        return 0;
    }
    DropEndedVoices();
    const auto& clip =
        clips.size() == 1 ? clips.front() : clips[Engine::Random::Range(0, static_cast<int>(clips.size()))];
    Engine::AudioDevice::PlayOptions options;
    options.loop = chained;
    options.volume = std::clamp(volume * groupVolume, 0.0f, 1.0f);
    Engine::AudioDevice::VoiceId id = Engine::AudioDevice::Play(clip, options);
    if (id != 0) {
        // Keeps the requested volume without the group's factor, so SetGroupVolume can rescale
        // from it: a request of 0.8 sounds at 0.4 in a group at 0.5, and at 0.8 once the group
        // rises to 1.
        voices.push_back({id, volume});
    }
    return id;
}

void SoundGroup::StopAll()
{
    for (const Voice& v : voices) {
        Engine::AudioDevice::Stop(v.id);
    }
    voices.clear();
}

int SoundGroup::ActiveVoiceCount()
{
    DropEndedVoices();
    return static_cast<int>(voices.size());
}

void SoundGroup::SetGroupVolume(float value)
{
    groupVolume = std::clamp(value, 0.0f, 1.0f);
    DropEndedVoices();
    for (const Voice& v : voices) {
        Engine::AudioDevice::SetVolume(v.id, std::clamp(v.volume * groupVolume, 0.0f, 1.0f));
    }
}

} // namespace Kelvane::Scripts::Sound
