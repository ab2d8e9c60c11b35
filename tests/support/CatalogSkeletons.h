#pragma once

// Skeletons by id from a catalog, as the executable resolves them for templates: skeleton "thorn" is the
// catalog's text entry "anim/thorn". Set it after the asset system is made and clear it before the system goes.

#include "engine/anim/SkeletonData.h"
#include "engine/anim/SkeletonDataResolver.h"
#include "engine/assets/AssetSystem.h"
#include "engine/assets/TextAsset.h"

#include <memory>
#include <string>

namespace GameTesting {

inline void ResolveSkeletonsFromCatalog(Engine::AssetSystem& assets)
{
    Engine::SkeletonDataResolver::Set([&assets](const std::string& id) -> std::shared_ptr<Engine::SkeletonData> {
        const std::string key = "anim/" + id;
        const Engine::CatalogEntry* entry = assets.Catalog().Find(key);
        if (entry == nullptr) {
            return nullptr;
        }
        auto text = assets.LoadAssetAsync<Engine::TextAsset>(key).WaitForCompletion();
        return text ? Engine::SkeletonData::Parse(text->text, entry->path) : nullptr;
    });
}

} // namespace GameTesting
