#pragma once

#include "engine/assets/AssetCatalog.h"
#include "engine/assets/AssetHandle.h"
#include "engine/assets/AssetTraits.h"
#include "engine/async/Task.h"
#include "engine/scene/SceneManager.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {

// The addressable-asset system: loads what the catalog lists, by key or by label, into shared assets.
//
// - Keys are looked up in the catalog only (see AssetCatalog); a key the catalog lacks fails its handle with
//   a KeyNotFoundException naming the key. Nothing builds a file path from a key.
// - Loads are asynchronous: files are read (and images decoded) on the thread pool; what touches the engine
//   (templates, scenes, audio clips) is made on the main thread, where every handle completes. A texture's
//   device copy is made on the main thread when it is first drawn. WaitForCompletion on a handle finishes a
//   load synchronously (a forced load).
// - Sharing: loads of one key share one load while it runs and one asset while anything uses it; handles and
//   the assets themselves are shared pointers, so releasing a handle never frees an asset that a renderer,
//   a source or another handle still holds, and the asset is freed when the last of them lets go.
// - Results: ObjectTemplate (templates, ready to instantiate), Sprite (a sprite entry, or an "atlas/name" key
//   of an atlas entry), SpriteAtlas, AudioClip, TextAsset, FontAsset, nlohmann::json; scenes load with
//   LoadSceneAsync through engine/scene's SceneManager.
// - Template and scene files may include templates by key ({"template": "key"}, see TemplateIncludes), and
//   their sprite fields ("atlas/name") resolve through the catalog: the system sets the render module's
//   SpriteResolver while it lives, and loads the atlases a file names before the file is read into objects.
// - Every failed load writes one error line "[Assets] ..." naming the key.
//
// One system serves the game (Current()); tests make their own over a folder of their own. Main thread only.
class AssetSystem {
public:
    static constexpr const char* CatalogFileName = "catalog.json";

    // Reads <assetsFolder>/catalog.json. Throws IOException or FormatException naming the file.
    explicit AssetSystem(std::string assetsFolder);
    AssetSystem(std::string assetsFolder, AssetCatalog catalog);
    // Loads still running end as canceled; the sprite resolver is cleared.
    ~AssetSystem();
    AssetSystem(const AssetSystem&) = delete;
    AssetSystem& operator=(const AssetSystem&) = delete;

    // The most recently made system that is still alive, or null.
    static AssetSystem* Current();

    const AssetCatalog& Catalog() const;
    const std::string& AssetsFolder() const;
    // The folders of files that ship with the game unread by the catalog, and of what the game writes
    // (engine/platform's Paths).
    static std::string StreamingAssetsPath();
    static std::string PersistentDataPath();

    // Loads `key` as a T. A key of another type fails the handle (InvalidOperationException naming both).
    template <class T> AssetHandle<T> LoadAssetAsync(const std::string& key)
    {
        return AssetHandle<T>(StartLoad(key, Detail::ResultTag<T>()));
    }
    // Loads `key` as whatever its catalog entry holds (not a scene).
    AnyAssetHandle LoadAssetAsync(const std::string& key);

    // The keys carrying `label`, with where their files are (catalog order; empty for an unknown label).
    std::vector<ResourceLocation> LoadResourceLocations(const std::string& label) const;
    // Loads every key of `label` but scenes; the group succeeds once every load has ended (each handle of the
    // group tells its own outcome). An unknown label gives an empty group.
    AssetHandle<AssetGroup> LoadAssetsByLabelAsync(const std::string& label);

    // Reads the scene file of `key`, then builds it with SceneManager::LoadScene in `mode` (a single load
    // destroys the loaded scenes' objects before it builds the new ones) and completes with the instance.
    // With activateOnLoad false the handle completes with the file read and the scene unbuilt, until
    // SceneInstance::Activate(). Each call is a new load (scenes are not shared). Scenes built on load are
    // built in the order their loads were asked for, however their files' reads end: of two single loads asked
    // for back to back, the second one's scene is the one that stays.
    AssetHandle<SceneInstance> LoadSceneAsync(const std::string& key, LoadSceneMode mode = LoadSceneMode::Single,
                                              bool activateOnLoad = true);
    // Unloads the scene of a scene load (after that load has ended). A scene already unloaded or replaced by
    // a single load is nothing to do: the handle succeeds. An invalid handle or a failed load fails it.
    AssetHandle<SceneInstance> UnloadSceneAsync(const AssetHandle<SceneInstance>& scene);

    // Forgets the cache entries of assets nothing uses any more (assets free themselves when their last user
    // lets go; this tidies the table). Completes at once.
    Task<void> UnloadUnusedAssets();
    // Keys whose asset or load is alive, so that a new load would share it (tests and diagnostics).
    std::vector<std::string> LiveKeys() const;

private:
    struct Impl;
    std::shared_ptr<Detail::AssetOperation> StartLoad(const std::string& key, const void* resultTag);
    std::unique_ptr<Impl> impl;
};

} // namespace Engine
