#pragma once

#include "engine/di/Inject.h"
#include "framework/core/sound/SoundGroup.h"
#include "framework/core/sound/VantorAudioSettings.h"

#include <memory>
#include <string>
#include <vector>

namespace Kelvane::Scripts::Assets {
class IGameAssets;
}

namespace Kelvane::Scripts::Sound {

// The root of the sound service's mixer: every sound group, made from the "soundGroups" of the audio settings
// (VantorAudioSettings), which it reads when it is made. Settings that do not load leave it without groups (the
// asset cache logs why). Main thread only.
class AudioRoot {
public:
    using Inject = Engine::Inject<Assets::IGameAssets>;

    // Reads the settings asset VantorAudioSettings::Key through the cache.
    explicit AudioRoot(std::shared_ptr<Assets::IGameAssets> gameAssets);
    // Takes the settings as given; the groups' clips still load through `gameAssets`.
    AudioRoot(std::shared_ptr<Assets::IGameAssets> gameAssets, const VantorAudioSettings& settings);
    AudioRoot(const AudioRoot&) = delete;
    AudioRoot& operator=(const AudioRoot&) = delete;

    // The group of that name, or null.
    SoundGroup* FindGroup(const std::string& name) const;
    const std::vector<std::unique_ptr<SoundGroup>>& Groups() const { return groups; }

private:
    void Build(const VantorAudioSettings& settings);

    std::shared_ptr<Assets::IGameAssets> gameAssets;
    std::vector<std::unique_ptr<SoundGroup>> groups;
};

} // namespace Kelvane::Scripts::Sound
