#pragma once

#include "engine/assets/AssetHandle.h"
#include "engine/assets/AssetSystem.h"

#include <memory>
#include <string>
#include <unordered_map>

namespace Kelvane::Scripts::Assets {

// Loads every key of a label and enters each key's load in the cache's tables: in flight while it runs (unless
// the key is in flight already), then completed (unless the key is completed already). A table given as null
// is replaced by a fresh one of the operation's own.
//
// The tables are filled under each location's primary key, with no filter over the locators' other keys:
// in the engine's catalog a key names exactly one entry, that entry has no second key (no asset GUID beside
// its address), and an asset reference's runtime key is that same catalog key. So the key a later load or
// reference asks for is the one entered here, and a key that could name several locations does not exist.
class LoadAssetsByLabelOperation {
public:
    using HandleTable = std::unordered_map<std::string, Engine::AnyAssetHandle>;

    LoadAssetsByLabelOperation(std::string label, std::shared_ptr<HandleTable> loadedDictionary,
                               std::shared_ptr<HandleTable> loadingDictionary);

    // Starts the loads; the handle completes, with one handle per key, once every load of the label has ended.
    Engine::AssetHandle<Engine::AssetGroup> Start(Engine::AssetSystem& system);

private:
    std::string _label;
    std::shared_ptr<HandleTable> _loadedDictionary;
    std::shared_ptr<HandleTable> _loadingDictionary;
};

} // namespace Kelvane::Scripts::Assets
