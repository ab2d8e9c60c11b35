/*
 * Starts a label's group load, then asks the system for each non-scene key again to get a handle
 * per key. Each handle enters the loading table at once, and its completion step moves it to the
 * loaded table, so the tables fill key by key while the caller holds the group handle.
 */
#include "framework/core/assets/LoadAssetsByLabelOperation.h"

namespace Kelvane::Scripts::Assets {

LoadAssetsByLabelOperation::LoadAssetsByLabelOperation(std::string label, std::shared_ptr<HandleTable> loaded,
                                                       std::shared_ptr<HandleTable> loading)
    : _label(std::move(label)), _loadedDictionary(loaded ? std::move(loaded) : std::make_shared<HandleTable>()),
      _loadingDictionary(loading ? std::move(loading) : std::make_shared<HandleTable>())
{
}

Engine::AssetHandle<Engine::AssetGroup> LoadAssetsByLabelOperation::Start(Engine::AssetSystem& system)
{
    Engine::AssetHandle<Engine::AssetGroup> group = system.LoadAssetsByLabelAsync(_label);
    // The system shares the load of a key while it runs, so these handles are the group's own loads.
    for (const Engine::ResourceLocation& location : system.LoadResourceLocations(_label)) {
        if (location.type == Engine::AssetType::Scene) {
            continue;
        }
        const std::string key = location.primaryKey;
        Engine::AnyAssetHandle handle = system.LoadAssetAsync(key);
        // Inserted before the completion step is attached, so that step's erase cannot come first
        // and leave a finished load listed as in flight.
        _loadingDictionary->try_emplace(key, handle);
        // Weak, so a pending load does not keep the tables alive; once either is gone, the step
        // does nothing.
        std::weak_ptr<HandleTable> loadedTable = _loadedDictionary;
        std::weak_ptr<HandleTable> loadingTable = _loadingDictionary;
        handle.OnCompleted([loadedTable, loadingTable, key](const Engine::AnyAssetHandle& done) {
            auto loading = loadingTable.lock();
            auto loaded = loadedTable.lock();
            if (!loading || !loaded) {
                return;
            }
            loading->erase(key);
            loaded->try_emplace(key, done);
        });
    }
    return group;
}

} // namespace Kelvane::Scripts::Assets
