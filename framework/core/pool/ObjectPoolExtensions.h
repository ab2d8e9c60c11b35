/*
 * Offers the pool operations as static calls. Each one asks Manager() for the current manager at
 * that moment and passes its arguments on, with defaults filled in where an overload leaves some
 * out. Nothing is stored here, so a manager replaced between two calls is picked up by the second.
 */
#pragma once

#include "framework/core/pool/ObjectPoolManager.h"

#include <vector>

namespace Kelvane::Scripts::Utilities::ObjectPool {

// Pool operations on templates and objects, forwarded to ObjectPoolManager::Instance() (NullReferenceException
// when there is none). The clean-up is spelled CleaUpAll here. Spawning by key and recycling everything exist
// on the manager only.
class ObjectPoolExtensions {
public:
    using Template = ObjectPoolManager::Template;

    ObjectPoolExtensions() = delete;

    // Size 0 makes the pool object alone; the first copy is instantiated by the first spawn.
    static ObjectPool* CreatePool(const Template& prefab) { return Manager().CreatePool(prefab, 0); }
    // The size counts only for a new pool: asking for 10 when the template already has a pool
    // returns that pool and adds no copies.
    static ObjectPool* CreatePool(const Template& prefab, int initialPoolSize)
    {
        return Manager().CreatePool(prefab, initialPoolSize);
    }

    // Position and rotation are local to `parent`. A null template gives null.
    static Engine::GameObject* Spawn(const Template& prefab, Engine::Transform* parent, Engine::Vector3 position,
                                     Engine::Quaternion rotation)
    {
        return Manager().Spawn(prefab, parent, position, rotation);
    }
    // Without a parent the copy keeps the one it has, and the position is local to that.
    static Engine::GameObject* Spawn(const Template& prefab, Engine::Vector3 position, Engine::Quaternion rotation)
    {
        return Manager().Spawn(prefab, nullptr, position, rotation);
    }
    static Engine::GameObject* Spawn(const Template& prefab, Engine::Transform* parent, Engine::Vector3 position)
    {
        return Manager().Spawn(prefab, parent, position, Engine::Quaternion::Identity());
    }
    static Engine::GameObject* Spawn(const Template& prefab, Engine::Vector3 position)
    {
        return Manager().Spawn(prefab, nullptr, position, Engine::Quaternion::Identity());
    }
    // The zero position and identity rotation overwrite whatever the copy's last use left behind.
    static Engine::GameObject* Spawn(const Template& prefab, Engine::Transform* parent)
    {
        return Manager().Spawn(prefab, parent, Engine::Vector3(), Engine::Quaternion::Identity());
    }
    static Engine::GameObject* Spawn(const Template& prefab)
    {
        return Manager().Spawn(prefab, nullptr, Engine::Vector3(), Engine::Quaternion::Identity());
    }
    // Component forms: the copy's T.
    template <class T, class... A> static T* Spawn(const Template& prefab, A&&... args)
    {
        return Manager().template Spawn<T>(prefab, std::forward<A>(args)...);
    }

    // Only copies recorded as spawned go back to a pool; another live object is destroyed with a
    // warning. Null is ignored.
    static void Recycle(Engine::GameObject* object) { Manager().Recycle(object, nullptr); }
    // `parent` is applied after the pool has taken the copy back, so the idle copy waits there and
    // not under the pool object.
    static void Recycle(Engine::GameObject* object, Engine::Transform* parent) { Manager().Recycle(object, parent); }
    // Takes back the whole object the component sits on.
    static void Recycle(Engine::Component& component) { Manager().Recycle(&component.gameObject(), nullptr); }
    static void RecycleAll(const Template& prefab) { Manager().RecycleAll(prefab); }

    // Both counts leave out destroyed copies and are 0 for a template without a pool.
    static int CountPooled(const Template& prefab) { return Manager().CountPooled(prefab); }
    static int CountSpawned(const Template& prefab) { return Manager().CountSpawned(prefab); }

    // Without `appendList` the list is emptied first, even when the template has no pool.
    static std::vector<Engine::GameObject*>& GetSpawned(const Template& prefab, std::vector<Engine::GameObject*>& list,
                                                        bool appendList = false)
    {
        return Manager().GetSpawned(prefab, list, appendList);
    }
    static std::vector<Engine::GameObject*> GetSpawned(const Template& prefab) { return Manager().GetSpawned(prefab); }
    static std::vector<Engine::GameObject*>& GetPooled(const Template& prefab, std::vector<Engine::GameObject*>& list,
                                                       bool appendList = false)
    {
        return Manager().GetPooled(prefab, list, appendList);
    }
    static std::vector<Engine::GameObject*> GetPooled(const Template& prefab) { return Manager().GetPooled(prefab); }
    template <class T>
    static std::vector<T*>& GetSpawned(const Template& prefab, std::vector<T*>& list, bool appendList = false)
    {
        return Manager().template GetSpawned<T>(prefab, list, appendList);
    }
    template <class T> static std::vector<T*> GetSpawned(const Template& prefab)
    {
        // Returned by value, so the caller gets a vector of its own and no reference to this local
        // one.
        std::vector<T*> list;
        return Manager().template GetSpawned<T>(prefab, list, false);
    }
    template <class T>
    static std::vector<T*>& GetPooled(const Template& prefab, std::vector<T*>& list, bool appendList = false)
    {
        return Manager().template GetPooled<T>(prefab, list, appendList);
    }
    template <class T> static std::vector<T*> GetPooled(const Template& prefab)
    {
        std::vector<T*> list;
        return Manager().template GetPooled<T>(prefab, list, false);
    }

    // Destroys the idle copies; those given out are left alone.
    static void CleanUpPooled(const Template& prefab) { Manager().CleanUpPooled(prefab); }
    // Also covers the copies given out, and forgets the pool: the next spawn of the template makes
    // a new one.
    static void CleaUpAll(const Template& prefab) { Manager().CleanUpAll(prefab); }
    // Destroys the pool's object; the copies follow through the pool's OnDestroy.
    static void DestroyPool(const Template& prefab) { Manager().DestroyPool(prefab); }

private:
    static ObjectPoolManager& Manager();
};

} // namespace Kelvane::Scripts::Utilities::ObjectPool
