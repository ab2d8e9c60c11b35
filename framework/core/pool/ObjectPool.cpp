/*
 * Holds the copies of one template in two lists: the idle ones, and those given out with an index
 * by object id. Spawn moves a copy from the first to the second, or instantiates one, and Recycle
 * moves it back. Setup must come before Spawn, which dereferences the template.
 */
#include "framework/core/pool/ObjectPool.h"

#include "framework/core/pool/ObjectPoolManager.h"

#include <algorithm>

namespace Kelvane::Scripts::Utilities::ObjectPool {

ObjectPool::~ObjectPool()
{
    // A pool whose destroy callback never ran (its object was never awake) still leaves its manager's tables.
    if (!cleanedUp && manager != nullptr && managerAlive.IsOwned() && managerAlive.IsAlive()) {
        manager->ForgetPool(*this);
    }
}

void ObjectPool::Setup(Template original, ObjectPoolManager& owner)
{
    prefab = std::move(original);
    manager = &owner;
    managerAlive = owner.LifetimeToken();
}

void ObjectPool::AddSpawned(Engine::GameObject& copy)
{
    // Keeps one list node per id. With an old entry left in place, emplace would keep its iterator
    // and the new node would have no index entry.
    RemoveSpawned(copy.Id());
    spawnedObjects.emplace_back(copy);
    spawnedIndex.emplace(copy.Id(), std::prev(spawnedObjects.end()));
}

void ObjectPool::RemoveSpawned(Engine::ObjectId id)
{
    if (auto it = spawnedIndex.find(id); it != spawnedIndex.end()) {
        // The node goes first, while the index entry still holds its iterator. Erasing from a
        // std::list leaves the other stored iterators valid.
        spawnedObjects.erase(it->second);
        spawnedIndex.erase(it);
    }
}

void ObjectPool::ClearSpawned()
{
    spawnedObjects.clear();
    spawnedIndex.clear();
}

Engine::GameObject& ObjectPool::Spawn()
{
    Engine::GameObject* copy = nullptr;
    // Handles of destroyed copies give null and are dropped: from [dead, live, live] two are
    // popped and the first live copy is used.
    while (!pooledObjects.empty() && copy == nullptr) {
        copy = pooledObjects.front().Get();
        pooledObjects.pop_front();
    }
    if (copy == nullptr) {
        copy = &Engine::Instantiate(*prefab, &transform());
    }
    copy->SetActive(true);
    AddSpawned(*copy);
    return *copy;
}

void ObjectPool::Recycle(Engine::GameObject* object)
{
    if (!Engine::IsAlive(object)) {
        return;
    }
    RemoveSpawned(object->Id());
    pooledObjects.emplace_back(object);
    object->SetActive(false);
    if (!isDestroying) {
        object->transform().SetParent(&transform(), true);
    }
}

std::vector<Engine::GameObject*> ObjectPool::PooledObjects() const
{
    std::vector<Engine::GameObject*> live;
    for (const auto& h : pooledObjects) {
        if (Engine::GameObject* o = h.Get()) {
            live.push_back(o);
        }
    }
    return live;
}

std::vector<Engine::GameObject*> ObjectPool::SpawnedObjects() const
{
    std::vector<Engine::GameObject*> live;
    for (const auto& h : spawnedObjects) {
        if (Engine::GameObject* o = h.Get()) {
            live.push_back(o);
        }
    }
    return live;
}

int ObjectPool::PooledCount() const
{
    return static_cast<int>(
        std::count_if(pooledObjects.begin(), pooledObjects.end(), [](const auto& h) { return h.IsAlive(); }));
}

int ObjectPool::SpawnedCount() const
{
    return static_cast<int>(
        std::count_if(spawnedObjects.begin(), spawnedObjects.end(), [](const auto& h) { return h.IsAlive(); }));
}

void ObjectPool::OnDestroy()
{
    // Set before the manager is told, because PoolDestroyed calls Recycle, which must not put
    // copies under an object that is going away.
    isDestroying = true;
    if (manager != nullptr && managerAlive.IsOwned() && managerAlive.IsAlive()) {
        manager->PoolDestroyed(*this);
    }
    // Keeps the destructor from calling ForgetPool afterwards.
    cleanedUp = true;
}

} // namespace Kelvane::Scripts::Utilities::ObjectPool
