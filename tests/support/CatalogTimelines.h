#pragma once

// Timelines named by catalog key (the views' intros and outros), read through an asset system, as the game's
// start-up resolves them. No gtest in here.

#include "engine/assets/AssetSystem.h"
#include "engine/assets/TextAsset.h"
#include "engine/timeline/TimelineAsset.h"
#include "engine/timeline/TimelineResolver.h"

#include <memory>
#include <string>

namespace TestSupport {

// The timeline that is the text entry of `key` in `assets`' catalog, or null when there is none.
inline std::shared_ptr<Engine::TimelineAsset> TimelineFromCatalog(Engine::AssetSystem& assets, const std::string& key)
{
    const Engine::CatalogEntry* entry = assets.Catalog().Find(key);
    if (entry == nullptr) {
        return nullptr;
    }
    auto text = assets.LoadAssetAsync<Engine::TextAsset>(key).WaitForCompletion();
    return text ? Engine::TimelineAsset::Parse(text->text, entry->path) : nullptr;
}

// Until TimelineResolver::Clear(), a timeline key is the text entry of that key in `assets`' catalog.
inline void ResolveTimelinesFromCatalog(Engine::AssetSystem& assets)
{
    Engine::TimelineResolver::Set(
        [system = &assets](const std::string& key) { return TimelineFromCatalog(*system, key); });
}

} // namespace TestSupport
