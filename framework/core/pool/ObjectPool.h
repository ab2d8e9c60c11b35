#pragma once

#include "engine/core/Lifetime.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/scene/ObjectTemplate.h"

#include <cstdint>
#include <deque>
#include <list>
#include <memory>
#include <unordered_map>
#include <vector>

namespace Kelvane::Scripts::Utilities::ObjectPool {

class ObjectPoolManager;

// The pool of one object template, on an object named "[Pool] " + the template's name under the manager's root.
// Idle copies wait deactivated, first in first out; copies are held by weak handles, so a copy destroyed
// elsewhere simply drops out of the lists.
class ObjectPool : public Engine::Component {
public:
    using Template = std::shared_ptr<const Engine::ObjectTemplate>;

    ObjectPool() = default;
    ~ObjectPool() override;
    // A pool belongs to its manager's tables: its object cannot be copied.
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;

    const Template& Prefab() const { return prefab; }

    // Gives out the first idle copy that is still alive, or a new copy made under the pool object; activated.
    Engine::GameObject& Spawn();
    // Takes a copy back: deactivated, at the back of the idle list, and (unless the pool is being destroyed)
    // under the pool object with its world position kept. A null object is ignored.
    void Recycle(Engine::GameObject* object);

    // Live copies, in list order (pointers valid for the current call).
    std::vector<Engine::GameObject*> PooledObjects() const;
    std::vector<Engine::GameObject*> SpawnedObjects() const;
    int PooledCount() const;
    int SpawnedCount() const;
    bool IsDestroying() const { return isDestroying; }

    // Destroying the pool's object cleans the pool up through its manager.
    void OnDestroy() override;

private:
    friend class ObjectPoolManager;
    struct ObjectIdHash {
        size_t operator()(const Engine::ObjectId& id) const noexcept
        {
            return std::hash<uint64_t>()((uint64_t(id.index) << 32) | id.generation);
        }
    };
    using SpawnedList = std::list<Engine::Handle<Engine::GameObject>>;

    void Setup(Template prefab, ObjectPoolManager& manager);
    void AddSpawned(Engine::GameObject& copy);
    void RemoveSpawned(Engine::ObjectId id);
    void ClearSpawned();

    Template prefab;
    // Idle copies, first in first out; a destroyed one is skipped when it comes to the front.
    std::deque<Engine::Handle<Engine::GameObject>> pooledObjects;
    // Copies out, in the order given out, with an index by object.
    SpawnedList spawnedObjects;
    std::unordered_map<Engine::ObjectId, SpawnedList::iterator, ObjectIdHash> spawnedIndex;
    bool isDestroying = false;
    bool cleanedUp = false;
    ObjectPoolManager* manager = nullptr;
    // The manager's lifetime: a pool that outlives its manager tells it nothing.
    Engine::LifetimeToken managerAlive;
};

} // namespace Kelvane::Scripts::Utilities::ObjectPool
