/*
 * Loads assets and scenes by key through the asset system and keeps their handles in tables, so
 * that repeated requests share one load. A handle starts in loadingAssets and moves on completion
 * to loadedAssets or loadedScenes. Keys marked for auto unload are also listed per scene, and
 * UnloadUnusedAssets works through that list. Releasing a key takes its handle out of the tables
 * first and then destroys the copies that InstantiateObject recorded for it.
 */
#include "framework/core/assets/GameAssets.h"

#include "engine/assets/AssetSystem.h"
#include "engine/core/Log.h"
#include "engine/scene/ObjectTemplate.h"
#include "framework/core/assets/AddressableLink.h"
#include "framework/core/assets/InvalidKeyException.h"
#include "framework/core/assets/LoadAssetsByLabelOperation.h"
#include "framework/screenflow/director/SceneDirector.h"

#include <fmt/format.h>

namespace Kelvane::Scripts::Assets {

namespace {

// Throws instead of returning null. InternalLoadAsync and UnloadSceneAsync turn that into a log
// line and an empty handle, while LoadAssetsByLabelAsync lets it reach its caller.
Engine::AssetSystem& RequireSystem()
{
    Engine::AssetSystem* system = Engine::AssetSystem::Current();
    if (system == nullptr) {
        throw Engine::InvalidOperationException("there is no asset system to load from");
    }
    return *system;
}

bool IsScene(const Engine::AnyAssetHandle& handle)
{
    return handle.Is<Engine::SceneInstance>();
}

} // namespace

// Guards the overloads that take a reference; those that take a plain key do not check it.
void IGameAssets::CheckRuntimeKey(const AssetReference& reference)
{
    if (!reference.RuntimeKeyIsValid()) {
        throw InvalidKeyException(fmt::format("{} is not valid for '{}'.", "RuntimeKey", reference.ToString()));
    }
}

// self is a token that shares the cache's lifetime: completion callbacks hold it weakly and find
// it expired once the cache is gone.
GameAssets::GameAssets()
    : loadingAssets(std::make_shared<HandleTable>()), loadedAssets(std::make_shared<HandleTable>()),
      self(std::make_shared<GameAssets*>(this))
{
    loadingAssets->reserve(20);
    loadedAssets->reserve(100);
    instantiatedObjects.reserve(10);
}

GameAssets::~GameAssets() = default;

Engine::Task<void> GameAssets::DownloadDependenciesAsync(const AssetLabelReference&)
{
    return Engine::CompletedTask();
}

Engine::Task<void> GameAssets::DownloadDependenciesAsync(const std::vector<std::string>&, MergeMode)
{
    return Engine::CompletedTask();
}

// Returns the finished handle for the key, else the one in flight, else starts a new load.
// completedTable decides where the handle is filed on completion and must belong to this cache,
// since the callback keeps a pointer to it. Exceptions do not leave this method: they are logged
// and an empty handle is returned, so callers have to expect one.
Engine::AnyAssetHandle GameAssets::InternalLoadAsync(HandleTable& completedTable, const StartFunction& start,
                                                     bool (*accepts)(const Engine::AnyAssetHandle&),
                                                     const std::string& typeName, const std::string& key,
                                                     bool isAutoUnload, const std::string& targetScene)
{
    try {
        // A key may already be held with another type than the one asked for now. The check stops
        // such a handle from being handed out.
        auto checked = [&](const Engine::AnyAssetHandle& handle) {
            if (accepts != nullptr && !accepts(handle)) {
                throw Engine::InvalidOperationException("the load of '" + key + "' does not give " + typeName);
            }
            return handle;
        };
        if (auto it = completedTable.find(key); it != completedTable.end()) {
            return checked(it->second);
        }
        // Assets and scenes share this one table while they load, so a key in flight as an asset
        // is also found by a scene request, where the type check refuses it.
        if (auto it = loadingAssets->find(key); it != loadingAssets->end()) {
            return checked(it->second);
        }
        // The handle must be in loadingAssets before the callback is attached, because the
        // callback files only a load it finds there.
        Engine::AnyAssetHandle handle = start(RequireSystem());
        (*loadingAssets)[key] = handle;
        std::weak_ptr<GameAssets*> cache = self;
        HandleTable* table = &completedTable;
        // Key and scene name are captured by value, since the caller's strings may be gone when
        // the load ends.
        handle.OnCompleted([cache, table, key, isAutoUnload, targetScene](const Engine::AnyAssetHandle& done) {
            auto alive = cache.lock();
            if (!alive) {
                return;
            }
            GameAssets& assets = **alive;
            auto inFlight = assets.loadingAssets->find(key);
            // A load released (or replaced) while in flight files nothing.
            if (inFlight == assets.loadingAssets->end() || !(inFlight->second == done)) {
                return;
            }
            // The flag and scene of the call that started the load decide here. A later call for
            // the same key returns early above and adds no entry.
            if (isAutoUnload) {
                assets.TrackingAssetByScene(key, targetScene);
            }
            (*table)[key] = done;
            assets.loadingAssets->erase(key);
        });
        return handle;
    } catch (const std::exception& e) {
        Engine::Log::Error(fmt::format("Unable to load load assets {}, error: {}", key, e.what()));
        completedTable.erase(key);
        loadingAssets->erase(key);
        return {};
    }
}

// Adds the key without looking for duplicates, so a key released and loaded again under the same
// scene is listed twice.
void GameAssets::TrackingAssetByScene(const std::string& key, const std::string& targetScene)
{
    // With no target scene, the name is read when the load completes, not when it was asked for.
    // An asset whose load spans a scene switch is thus filed under the new scene.
    const std::string& scene =
        targetScene.empty() ? ScreenFlow::Managers::SceneDirector::CurrentSceneName : targetScene;
    assetsAutoUnloadByScene[scene].push_back(key);
}

Engine::AnyAssetHandle GameAssets::LoadAssetAsync(const std::string& key, const AssetRequest& request,
                                                  bool isAutoUnload, const std::string& targetScene)
{
    // Capturing by reference works because start is called before InternalLoadAsync returns and is
    // not kept for the callback.
    return InternalLoadAsync(
        *loadedAssets, [&request, &key](Engine::AssetSystem& system) { return request.start(system, key); },
        request.accepts, request.typeName, key, isAutoUnload, targetScene);
}

Engine::AssetHandle<Engine::SceneInstance> GameAssets::LoadSceneAsync(const std::string& key,
                                                                      Engine::LoadSceneMode loadMode, bool activeOnLoad)
{
    Engine::AnyAssetHandle handle = InternalLoadAsync(
        loadedScenes,
        [&key, loadMode, activeOnLoad](Engine::AssetSystem& system) -> Engine::AnyAssetHandle {
            return system.LoadSceneAsync(key, loadMode, activeOnLoad);
        },
        // Filed under the scene named current when the switch asks for it (the scene director names the new
        // scene first): a switch asked for while this load runs must not take it as its own.
        &IsScene, "a scene", key, true, ScreenFlow::Managers::SceneDirector::CurrentSceneName);
    return handle.Convert<Engine::SceneInstance>();
}

Engine::AssetHandle<Engine::SceneInstance> GameAssets::LoadSceneAsync(const AssetReference& scene,
                                                                      Engine::LoadSceneMode loadMode, bool activeOnLoad)
{
    return LoadSceneAsync(scene.RuntimeKey, loadMode, activeOnLoad);
}

// Moves the handle to the caller and erases its entry, stopping at the first table that has the
// key. Taking an entry out of loadingAssets also makes the completion callback ignore that load.
// When nothing is found, handle stays as it was and a warning is logged.
bool GameAssets::TryRemoveLoadHandle(const std::string& key, Engine::AnyAssetHandle& handle)
{
    for (HandleTable* table : {loadingAssets.get(), loadedAssets.get(), &loadedScenes}) {
        if (auto it = table->find(key); it != table->end()) {
            handle = std::move(it->second);
            table->erase(it);
            return true;
        }
    }
    Engine::Log::Warning(
        fmt::format("[GameAssets] Cannot {} RuntimeKey '{}': It is not loading or loaded.", "ReleaseAsset", key));
    return false;
}

// Returns the handle of the running unload, or an empty one when the key is unknown, its handle is
// invalid or the unload throws.
Engine::AssetHandle<Engine::SceneInstance> GameAssets::UnloadSceneAsync(const std::string& key)
{
    try {
        Engine::AnyAssetHandle handle;
        if (TryRemoveLoadHandle(key, handle) && handle.IsValid()) {
            Engine::AssetHandle<Engine::SceneInstance> scene = handle.Convert<Engine::SceneInstance>();
            // The unload is started while the load's handle is still held; Release follows only
            // afterwards.
            Engine::AssetHandle<Engine::SceneInstance> unload = RequireSystem().UnloadSceneAsync(scene);
            handle.Release();
            return unload;
        }
    } catch (const std::exception&) {
        Engine::Log::Error("[GameAssets] Unable to Unload Scene " + key);
    }
    return {};
}

Engine::AssetHandle<Engine::SceneInstance> GameAssets::UnloadSceneAsync(const AssetReference& scene)
{
    return UnloadSceneAsync(scene.RuntimeKey);
}

void GameAssets::UnloadUnusedAssets(const std::string& sceneName)
{
    auto it = assetsAutoUnloadByScene.find(sceneName);
    if (it == assetsAutoUnloadByScene.end()) {
        return;
    }
    // The list is moved out and its entry erased before the loop, so the releases below cannot
    // disturb what is being iterated.
    const std::vector<std::string> keys = std::move(it->second);
    assetsAutoUnloadByScene.erase(it);
    for (const std::string& key : keys) {
        // Scenes and assets share one list per scene, so the table tells them apart. ReleaseAsset
        // would drop a scene's handle without asking the system to unload it.
        if (loadedScenes.contains(key)) {
            // The handle is dropped; the unload runs on by itself.
            UnloadSceneAsync(key);
        } else {
            ReleaseAsset(key);
        }
    }
}

Engine::AssetHandle<Engine::AssetGroup> GameAssets::LoadAssetsByLabelAsync(const std::string& label)
{
    // The operation receives both tables as shared pointers, so it can use them without reaching
    // back into this object.
    LoadAssetsByLabelOperation operation(label, loadedAssets, loadingAssets);
    return operation.Start(RequireSystem());
}

// The handle leaves its table before it is released, so a nested call for the same key finds
// nothing more to release. Copies are destroyed even when there was no handle or its release
// threw.
void GameAssets::ReleaseAsset(const std::string& key)
{
    Engine::AnyAssetHandle handle;
    if (TryRemoveLoadHandle(key, handle)) {
        try {
            handle.Release();
        } catch (const std::exception&) {
            Engine::Log::Error("[GameAssets] Unable to Release " + key);
        }
    }
    DestroyAllInstances(key);
}

void GameAssets::ReleaseAsset(const AssetReference& reference)
{
    CheckRuntimeKey(reference);
    ReleaseAsset(reference.RuntimeKey);
}

void GameAssets::DestroyAllInstances(const std::string& key)
{
    auto it = instantiatedObjects.find(key);
    if (it == instantiatedObjects.end()) {
        Engine::Log::Warning(fmt::format("'{}' has not been instantiated. 0 Instances destroyed.", key));
        return;
    }
    // Destroying a copy can lead back here through its AddressableLink. With the list moved out
    // and the entry erased first, such a call finds no instances and the loop stays valid.
    std::vector<Engine::Handle<Engine::GameObject>> instances = std::move(it->second);
    instantiatedObjects.erase(it);
    for (const auto& instance : instances) {
        DestroyInternal(instance.Get());
    }
}

void GameAssets::DestroyAllInstances(const AssetReference& reference)
{
    CheckRuntimeKey(reference);
    // Checking first lets the warning below show the reference's own text instead of the bare key.
    if (instantiatedObjects.contains(reference.RuntimeKey)) {
        DestroyAllInstances(reference.RuntimeKey);
        return;
    }
    Engine::Log::Warning(fmt::format("{} '{}' has not been instantiated. 0 Instances destroyed.", "AssetReference",
                                     reference.ToString()));
}

void GameAssets::DestroyInternal(Engine::GameObject* object)
{
    // A recorded copy may have been destroyed elsewhere in the meantime, in which case its handle
    // gives null.
    if (object != nullptr) {
        Engine::Destroy(object);
    }
}

Engine::Task<Engine::Handle<Engine::GameObject>> GameAssets::InstantiateObject(const AssetReference& reference)
{
    return InstantiateInternal(reference, lifetime.Token());
}

// The reference is taken by value because the coroutine still needs its key after the wait, when
// the caller's object may be gone.
Engine::Task<Engine::Handle<Engine::GameObject>> GameAssets::InstantiateInternal(AssetReference reference,
                                                                                 Engine::LifetimeToken owner)
{
    Engine::AssetHandle<Engine::ObjectTemplate> handle = LoadAssetAsync<Engine::ObjectTemplate>(reference, true);
    std::shared_ptr<const Engine::ObjectTemplate> original = co_await handle;
    Engine::GameObject& copy = Engine::Instantiate(*original);
    instantiatedObjects[reference.RuntimeKey].reserve(20);
    // Recording the copy under its key is what lets DestroyAllInstances find it later.
    instantiatedObjects[reference.RuntimeKey].push_back(Engine::Handle<Engine::GameObject>(copy));
    AddressableLink& link = copy.AddComponent<AddressableLink>();
    link.Link(reference);
    // The link holds the cache weakly, so copies in the scene do not keep it alive. weak_from_this
    // gives an empty pointer unless a shared_ptr owns the cache, and the link then releases
    // nothing.
    link.SetGameAssets(weak_from_this());
    co_return Engine::Handle<Engine::GameObject>(copy);
}

// Returns a copy of the list, empty for an unknown scene. ReleaseAsset does not edit these lists,
// so a key may still appear after its handle was released.
std::vector<std::string> GameAssets::FiledUnder(const std::string& sceneName) const
{
    auto it = assetsAutoUnloadByScene.find(sceneName);
    return it == assetsAutoUnloadByScene.end() ? std::vector<std::string>{} : it->second;
}

// Looks only at finished loads, assets before scenes; a key still in flight gives an empty handle.
Engine::AnyAssetHandle GameAssets::LoadedHandle(const std::string& key) const
{
    if (auto it = loadedAssets->find(key); it != loadedAssets->end()) {
        return it->second;
    }
    if (auto it = loadedScenes.find(key); it != loadedScenes.end()) {
        return it->second;
    }
    return {};
}

} // namespace Kelvane::Scripts::Assets
