#pragma once

#include "engine/assets/AssetHandle.h"
#include "engine/assets/SceneInstance.h"
#include "engine/async/Task.h"
#include "engine/core/Exceptions.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/scene/SceneManager.h"
#include "framework/core/assets/AssetReference.h"
#include "framework/core/assets/AssetRequest.h"

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace Kelvane::Scripts::Assets {

// A label of the catalog, as a serialisable reference.
struct AssetLabelReference {
    std::string labelString;
};

// How the dependencies of several keys are combined.
enum class MergeMode { None = 0, UseFirst = 0, Union = 1, Intersection = 2 };

// The asset cache: every load of an asset or scene goes through it. All callers of one key share one load
// handle (a key that is loading is never loaded twice), and one ReleaseAsset of the key releases it for all
// of them: there is no reference count. An asset loaded with isAutoUnload is filed under a scene, the target
// scene or else the scene director's current scene when the load completes, and released by
// UnloadUnusedAssets of that scene. Only the call that starts a load decides whether and where it is filed.
//
// The typed operations are templates over the asset type (AssetHandle<T>, see engine/assets); they reach the
// virtual key form LoadAssetAsync(key, request, isAutoUnload, targetScene), so an implementation that overrides
// it changes every typed load. Main thread only.
class IGameAssets {
public:
    virtual ~IGameAssets() = default;

    // Everything ships with the game: there is nothing to download, and the task has completed.
    virtual Engine::Task<void> DownloadDependenciesAsync(const AssetLabelReference& label) = 0;
    virtual Engine::Task<void> DownloadDependenciesAsync(const std::vector<std::string>& keys,
                                                         MergeMode mode = MergeMode::Intersection) = 0;

    virtual Engine::AssetHandle<Engine::SceneInstance>
    LoadSceneAsync(const std::string& key, Engine::LoadSceneMode loadMode = Engine::LoadSceneMode::Single,
                   bool activeOnLoad = true) = 0;
    virtual Engine::AssetHandle<Engine::SceneInstance>
    LoadSceneAsync(const AssetReference& scene, Engine::LoadSceneMode loadMode = Engine::LoadSceneMode::Single,
                   bool activeOnLoad = true) = 0;
    // The unload's handle, or an invalid handle when the cache holds no load of the key.
    virtual Engine::AssetHandle<Engine::SceneInstance> UnloadSceneAsync(const std::string& key) = 0;
    virtual Engine::AssetHandle<Engine::SceneInstance> UnloadSceneAsync(const AssetReference& scene) = 0;
    // Releases (or unloads, for scene keys) every key filed under the scene, in filing order.
    virtual void UnloadUnusedAssets(const std::string& sceneName) = 0;

    // Loads every key of the label (scenes aside); the loads enter the cache under their keys.
    virtual Engine::AssetHandle<Engine::AssetGroup> LoadAssetsByLabelAsync(const std::string& label) = 0;

    // The key form of every typed load. Gives a handle whose load gives the request's type, or an invalid
    // handle when starting the load failed (the failure is logged).
    virtual Engine::AnyAssetHandle LoadAssetAsync(const std::string& key, const AssetRequest& request,
                                                  bool isAutoUnload, const std::string& targetScene) = 0;

    virtual void ReleaseAsset(const std::string& key) = 0;
    // InvalidKeyException for a reference with no key.
    virtual void ReleaseAsset(const AssetReference& reference) = 0;

    // Loads the reference's template and makes a copy of it at the root of the active scene; the copy
    // releases the reference when it is destroyed.
    virtual Engine::Task<Engine::Handle<Engine::GameObject>> InstantiateObject(const AssetReference& reference) = 0;
    virtual void DestroyAllInstances(const AssetReference& reference) = 0;

    // The loads in flight, by key.
    virtual const std::unordered_map<std::string, Engine::AnyAssetHandle>& GetLoadingAssets() const = 0;

    // --- Typed forms

    template <class T>
    Engine::AssetHandle<T> LoadAssetAsync(const std::string& key, bool isAutoUnload = true,
                                          const std::string& targetScene = "")
    {
        return LoadAssetAsync(key, AssetRequest::Of<T>(), isAutoUnload, targetScene).template Convert<T>();
    }

    // The reference's key with no target scene; InvalidKeyException for a reference with no key.
    template <class T> Engine::AssetHandle<T> LoadAssetAsync(const AssetReference& reference, bool isAutoUnload = true)
    {
        CheckRuntimeKey(reference);
        return LoadAssetAsync<T>(reference.RuntimeKey, isAutoUnload, "");
    }

    // The asset itself: at once when the load is done, else after completing it here (a forced load). Null
    // when the load failed.
    template <class T>
    typename Engine::AssetTraits<T>::Pointer ForceLoadAsset(const std::string& key, bool isAutoUnload = true)
    {
        Engine::AssetHandle<T> handle = LoadAssetAsync<T>(key, isAutoUnload, "");
        if (handle.IsDone()) {
            return handle.Result();
        }
        return handle.WaitForCompletion();
    }

    // Loads each key (filed under `targetScene`, or the current scene), handles in key order.
    // ArgumentNullException for no keys, ArgumentException "keys" for an empty list.
    template <class T>
    std::vector<Engine::AssetHandle<T>> PreloadAsync(const std::string& targetScene,
                                                     const std::optional<std::vector<std::string>>& keys)
    {
        if (!keys) {
            throw Engine::ArgumentNullException("keys");
        }
        if (keys->empty()) {
            throw Engine::ArgumentException("keys");
        }
        std::vector<Engine::AssetHandle<T>> handles;
        handles.reserve(keys->size());
        for (const std::string& key : *keys) {
            handles.push_back(LoadAssetAsync<T>(key, true, targetScene));
        }
        return handles;
    }

    // InvalidKeyException "RuntimeKey is not valid for '<reference>'." for a reference with no key.
    static void CheckRuntimeKey(const AssetReference& reference);
};

} // namespace Kelvane::Scripts::Assets
