/*
 * Turns the sound group settings into SoundGroup objects and finds them by name. One constructor
 * loads the settings document through the asset service and the other takes parsed settings; both
 * pass them to Build, which hands each group the same asset service.
 */
#include "framework/core/sound/AudioRoot.h"

#include "framework/core/assets/IGameAssets.h"

#include <nlohmann/json.hpp>

namespace Kelvane::Scripts::Sound {

AudioRoot::AudioRoot(std::shared_ptr<Assets::IGameAssets> assets) : gameAssets(std::move(assets))
{
    if (auto document = gameAssets->ForceLoadAsset<nlohmann::json>(VantorAudioSettings::Key, false)) {
        Build(VantorAudioSettings::Parse(*document, VantorAudioSettings::Key));
    }
}

AudioRoot::AudioRoot(std::shared_ptr<Assets::IGameAssets> assets, const VantorAudioSettings& settings)
    : gameAssets(std::move(assets))
{
    Build(settings);
}

void AudioRoot::Build(const VantorAudioSettings& settings)
{
    for (const auto& [name, clips] : settings.soundGroups) {
        groups.push_back(std::make_unique<SoundGroup>(name, clips, gameAssets));
    }
}

SoundGroup* AudioRoot::FindGroup(const std::string& name) const
{
    // A linear search in the order the groups were built, where the first match wins. The vector
    // keeps ownership, so the returned pointer must not outlive this object.
    for (const auto& group : groups) {
        if (group->Name() == name) {
            return group.get();
        }
    }
    return nullptr;
}

} // namespace Kelvane::Scripts::Sound
