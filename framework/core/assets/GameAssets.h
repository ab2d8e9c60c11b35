#pragma once

#include "framework/core/assets/IGameAssets.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Kelvane::Scripts::Assets {

// The asset cache over the engine's asset system (Engine::AssetSystem::Current(), looked up at each load).
// One per application. Per key: absent -> in flight (loadingAssets) -> completed (loadedAssets or loadedScenes,
// and filed under a scene when auto-unloaded) -> absent again after ReleaseAsset, UnloadSceneAsync or
// UnloadUnusedAssets of the scene it is filed under. A failed load is kept like a successful one: the key
// answers with the failed handle until it is released. A load released while in flight files nothing when it
// completes. Main thread only.
class GameAssets : public IGameAssets, public std::enable_shared_from_this<GameAssets> {
public:
    GameAssets();
    ~GameAssets() override;

    using IGameAssets::LoadAssetAsync;

    Engine::Task<void> DownloadDependenciesAsync(const AssetLabelReference& label) override;
    Engine::Task<void> DownloadDependenciesAsync(const std::vector<std::string>& keys,
                                                 MergeMode mode = MergeMode::Intersection) override;

    Engine::AssetHandle<Engine::SceneInstance>
    LoadSceneAsync(const std::string& key, Engine::LoadSceneMode loadMode = Engine::LoadSceneMode::Single,
                   bool activeOnLoad = true) override;
    Engine::AssetHandle<Engine::SceneInstance>
    LoadSceneAsync(const AssetReference& scene, Engine::LoadSceneMode loadMode = Engine::LoadSceneMode::Single,
                   bool activeOnLoad = true) override;
    Engine::AssetHandle<Engine::SceneInstance> UnloadSceneAsync(const std::string& key) override;
    Engine::AssetHandle<Engine::SceneInstance> UnloadSceneAsync(const AssetReference& scene) override;
    void UnloadUnusedAssets(const std::string& sceneName) override;

    Engine::AssetHandle<Engine::AssetGroup> LoadAssetsByLabelAsync(const std::string& label) override;

    // Every typed load ends here; a subclass may override it.
    Engine::AnyAssetHandle LoadAssetAsync(const std::string& key, const AssetRequest& request, bool isAutoUnload,
                                          const std::string& targetScene) override;

    void ReleaseAsset(const std::string& key) override;
    void ReleaseAsset(const AssetReference& reference) override;

    Engine::Task<Engine::Handle<Engine::GameObject>> InstantiateObject(const AssetReference& reference) override;
    void DestroyAllInstances(const AssetReference& reference) override;

    const std::unordered_map<std::string, Engine::AnyAssetHandle>& GetLoadingAssets() const override
    {
        return *loadingAssets;
    }

    // Keys filed under `sceneName`, in filing order (diagnostics and tests).
    std::vector<std::string> FiledUnder(const std::string& sceneName) const;
    // The completed load of a key (asset or scene), or an invalid handle.
    Engine::AnyAssetHandle LoadedHandle(const std::string& key) const;

private:
    using HandleTable = std::unordered_map<std::string, Engine::AnyAssetHandle>;
    using StartFunction = std::function<Engine::AnyAssetHandle(Engine::AssetSystem&)>;

    Engine::AnyAssetHandle InternalLoadAsync(HandleTable& completedTable, const StartFunction& start,
                                             bool (*accepts)(const Engine::AnyAssetHandle&),
                                             const std::string& typeName, const std::string& key, bool isAutoUnload,
                                             const std::string& targetScene);
    void TrackingAssetByScene(const std::string& key, const std::string& targetScene);
    // Takes the key's handle out of the first table that holds it (in flight, assets, scenes).
    bool TryRemoveLoadHandle(const std::string& key, Engine::AnyAssetHandle& handle);
    void DestroyAllInstances(const std::string& key);
    static void DestroyInternal(Engine::GameObject* object);
    Engine::Task<Engine::Handle<Engine::GameObject>> InstantiateInternal(AssetReference reference,
                                                                         Engine::LifetimeToken owner);

    // The in-flight and completed asset tables are shared with the label loads that fill them.
    std::shared_ptr<HandleTable> loadingAssets;
    std::shared_ptr<HandleTable> loadedAssets;
    HandleTable loadedScenes;
    std::unordered_map<std::string, std::vector<std::string>> assetsAutoUnloadByScene;
    std::unordered_map<std::string, std::vector<Engine::Handle<Engine::GameObject>>> instantiatedObjects;
    // Ends the cache's own tasks (InstantiateObject) with the cache.
    Engine::Lifetime lifetime;
    // Completion steps attached to loads reach the cache through this: a cache gone first files nothing.
    std::shared_ptr<GameAssets*> self;
};

} // namespace Kelvane::Scripts::Assets
