#pragma once

#include "engine/async/Task.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Math.h"
#include "engine/di/Inject.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/Quaternion.h"
#include "framework/core/assets/IGameAssets.h"
#include "framework/core/pool/ObjectPool.h"

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Kelvane::Scripts::Utilities::ObjectPool {

// Keeps deactivated copies of object templates for reuse: one pool per template, made on first use under a root
// object named "ObjectPoolManager" in the active scene (made again in the then active scene once that scene is
// gone). A template is given directly or by its asset key; a template loaded by key stays loaded (not
// auto-unloaded) until its pool is cleaned up, which releases the key through the asset cache.
//
// Positions and rotations are local to the parent; with no parent given a copy keeps the parent it has. An
// object that this manager did not give out (or that is back already) is destroyed when recycled. Pointers it
// returns are for the current call; keep a Handle across frames. Main thread only.
class ObjectPoolManager {
public:
    using Inject = Engine::Inject<Assets::IGameAssets>;
    using Template = std::shared_ptr<const Engine::ObjectTemplate>;

    explicit ObjectPoolManager(std::shared_ptr<Assets::IGameAssets> gameAssets);
    ~ObjectPoolManager();
    ObjectPoolManager(const ObjectPoolManager&) = delete;
    ObjectPoolManager& operator=(const ObjectPoolManager&) = delete;

    // The last manager made that is still alive, or null (the extensions and StartupPool go through it).
    static ObjectPoolManager* Instance();

    // The template's pool, made with `initialPoolSize` idle copies at the root of the active scene when it has
    // none (an existing pool is not topped up); null for a null template.
    ObjectPool* CreatePool(const Template& prefab, int initialPoolSize);
    // Loads the template by key (kept loaded) and makes its pool.
    Engine::Task<Engine::Handle<ObjectPool>> CreatePool(std::string key, int initialPoolSize);

    // Gives out a copy (making the pool, with one idle copy, on first use); null for a null template. The copy
    // gets the position and rotation, and the template's own local scale.
    Engine::GameObject* Spawn(const Template& prefab, Engine::Transform* parent, Engine::Vector3 position,
                              Engine::Quaternion rotation);
    Engine::GameObject* Spawn(const Template& prefab)
    {
        return Spawn(prefab, nullptr, {}, Engine::Quaternion::Identity());
    }
    Engine::GameObject* Spawn(const Template& prefab, Engine::Transform* parent)
    {
        return Spawn(prefab, parent, {}, Engine::Quaternion::Identity());
    }
    Engine::GameObject* Spawn(const Template& prefab, Engine::Vector3 position)
    {
        return Spawn(prefab, nullptr, position, Engine::Quaternion::Identity());
    }
    Engine::GameObject* Spawn(const Template& prefab, Engine::Transform* parent, Engine::Vector3 position)
    {
        return Spawn(prefab, parent, position, Engine::Quaternion::Identity());
    }
    Engine::GameObject* Spawn(const Template& prefab, Engine::Vector3 position, Engine::Quaternion rotation)
    {
        return Spawn(prefab, nullptr, position, rotation);
    }

    // By asset key: loads the template through the asset cache (not auto-unloaded), then spawns it. The task
    // fails with the cache's failure when the load fails, and nothing is recorded then.
    Engine::Task<Engine::Handle<Engine::GameObject>> Spawn(std::string key, Engine::Transform* parent,
                                                           Engine::Vector3 position, Engine::Quaternion rotation);
    Engine::Task<Engine::Handle<Engine::GameObject>> Spawn(std::string key)
    {
        return Spawn(std::move(key), nullptr, {}, Engine::Quaternion::Identity());
    }
    Engine::Task<Engine::Handle<Engine::GameObject>> Spawn(std::string key, Engine::Transform* parent)
    {
        return Spawn(std::move(key), parent, {}, Engine::Quaternion::Identity());
    }
    Engine::Task<Engine::Handle<Engine::GameObject>> Spawn(std::string key, Engine::Vector3 position)
    {
        return Spawn(std::move(key), nullptr, position, Engine::Quaternion::Identity());
    }
    Engine::Task<Engine::Handle<Engine::GameObject>> Spawn(std::string key, Engine::Transform* parent,
                                                           Engine::Vector3 position)
    {
        return Spawn(std::move(key), parent, position, Engine::Quaternion::Identity());
    }
    Engine::Task<Engine::Handle<Engine::GameObject>> Spawn(std::string key, Engine::Vector3 position,
                                                           Engine::Quaternion rotation)
    {
        return Spawn(std::move(key), nullptr, position, rotation);
    }

    // Component forms: the copy's T (null when it has none, or for a null template).
    template <class T, class... A> T* Spawn(const Template& prefab, A&&... args)
    {
        Engine::GameObject* copy = Spawn(prefab, std::forward<A>(args)...);
        return copy != nullptr ? copy->GetComponent<T>() : nullptr;
    }

    // Takes a copy back into its pool (then under `parent` when one is given, world position kept). Anything
    // else is logged as "Can't recycle object <path>" and destroyed. Null is ignored.
    void Recycle(Engine::GameObject* object, Engine::Transform* parent = nullptr);
    void Recycle(Engine::Component& component) { Recycle(&component.gameObject()); }
    // Recycles the object after `delay` seconds of game time, unless it is gone by then.
    Engine::Task<void> Recycle(Engine::GameObject* object, float delay);

    // Every copy of the template that is out, in the order given out.
    void RecycleAll(const Template& prefab);
    // Every copy any pool gave out, in the order given out.
    void RecycleAll();

    int CountPooled(const Template& prefab) const;
    int CountSpawned(const Template& prefab) const;
    int CountAllPooled() const;

    // Fills `list` (emptied first unless `appendList`) with the copies out / idle.
    std::vector<Engine::GameObject*>& GetSpawned(const Template& prefab, std::vector<Engine::GameObject*>& list,
                                                 bool appendList = false) const;
    std::vector<Engine::GameObject*> GetSpawned(const Template& prefab) const;
    std::vector<Engine::GameObject*>& GetPooled(const Template& prefab, std::vector<Engine::GameObject*>& list,
                                                bool appendList = false) const;
    std::vector<Engine::GameObject*> GetPooled(const Template& prefab) const;
    // Component forms: the T of each copy.
    template <class T>
    std::vector<T*>& GetSpawned(const Template& prefab, std::vector<T*>& list, bool appendList = false) const
    {
        return Collect(GetSpawned(prefab), list, appendList);
    }
    template <class T>
    std::vector<T*>& GetPooled(const Template& prefab, std::vector<T*>& list, bool appendList = false) const
    {
        return Collect(GetPooled(prefab), list, appendList);
    }

    // Destroys the template's idle copies.
    void CleanUpPooled(const Template& prefab);
    // Recycles every copy out, destroys every idle copy, releases a template loaded by key and forgets the pool.
    void CleanUpAll(const Template& prefab);
    // Destroys the pool's object, which cleans the pool up.
    void DestroyPool(const Template& prefab);

    // The template's live pool, or null.
    ObjectPool* GetPool(const Template& prefab) const;
    // The root the pools hang under (null until the first pool, and after its scene is gone).
    Engine::GameObject* CurrentRoot() const { return currentRoot.Get(); }
    // The template loaded under `key`, or null.
    Template LoadedTemplate(const std::string& key) const;

    Engine::LifetimeToken LifetimeToken() const { return lifetime.Token(); }

private:
    using PoolList = std::vector<Engine::GameObject*> (ObjectPool::*)() const;
    // Copies one of a pool's lists (spawned or resting copies) into `list`.
    std::vector<Engine::GameObject*>& CopyFromPool(const Template& prefab, std::vector<Engine::GameObject*>& list,
                                                  bool appendList, PoolList which) const;

    friend class ObjectPool;

    struct ObjectIdHash {
        size_t operator()(const Engine::ObjectId& id) const noexcept
        {
            return std::hash<uint64_t>()((uint64_t(id.index) << 32) | id.generation);
        }
    };
    struct SpawnedEntry {
        Engine::Handle<Engine::GameObject> object;
        Engine::Handle<ObjectPool> pool;
    };
    using SpawnedList = std::list<SpawnedEntry>;

    template <class T>
    static std::vector<T*>& Collect(const std::vector<Engine::GameObject*>& copies, std::vector<T*>& list, bool append)
    {
        if (!append) {
            list.clear();
        }
        for (Engine::GameObject* copy : copies) {
            list.push_back(copy->GetComponent<T>());
        }
        return list;
    }

    Engine::Task<Template> LoadTemplate(std::string key);
    Engine::Task<Engine::Handle<Engine::GameObject>>
    SpawnByKey(std::string key, Engine::Handle<Engine::Transform> parent, bool hasParent, Engine::Vector3 position,
               Engine::Quaternion rotation, Engine::LifetimeToken owner);
    Engine::Task<Engine::Handle<ObjectPool>> CreatePoolByKey(std::string key, int initialPoolSize,
                                                             Engine::LifetimeToken owner);
    Engine::Task<void> RecycleLater(Engine::Handle<Engine::GameObject> object, double delay,
                                    Engine::LifetimeToken owner);
    void RecycleEntry(Engine::ObjectId id, Engine::GameObject* object, Engine::Transform* parent);
    void ReleaseTemplateKey(const Template& prefab);
    // The pool's destroy callback: recycles its copies, destroys the idle ones, and forgets the pool (with the
    // key of its template) when it is still the template's pool.
    void PoolDestroyed(ObjectPool& pool);
    // Drops every table entry of a pool that goes without its destroy callback.
    void ForgetPool(ObjectPool& pool);

    std::shared_ptr<Assets::IGameAssets> gameAssets;
    std::vector<Engine::Handle<Engine::GameObject>> tempList;
    std::unordered_map<Template, Engine::Handle<ObjectPool>> templateToPool;
    // Copies out, in the order given out, with an index by object.
    SpawnedList spawnedOrder;
    std::unordered_map<Engine::ObjectId, SpawnedList::iterator, ObjectIdHash> spawnedToPool;
    std::unordered_map<std::string, Template> loadedTemplateByKey;
    std::unordered_map<Template, std::string> keyByTemplate;
    Engine::Handle<Engine::GameObject> currentRoot;
    Engine::Lifetime lifetime;
};

} // namespace Kelvane::Scripts::Utilities::ObjectPool
