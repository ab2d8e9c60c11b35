#pragma once

#include "engine/di/IMemoryPool.h"

#include <memory>

namespace Engine {

template <class T, class... Args> class MemoryPool;

// Base for pooled items that must know the pool that handed them out, e.g. to give themselves
// back from their own Dispose. The pool sets it on spawn and clears it on despawn.
class PoolableItem {
public:
    // The pool that spawned this item; null while it is not spawned (or was made directly).
    std::shared_ptr<IMemoryPool> SpawningPool() const { return pool.lock(); }
    bool IsSpawned() const { return !pool.expired(); }
    // Gives the item back to the pool that spawned it; false when no pool holds it as spawned.
    bool ReturnToPool()
    {
        if (auto owner = pool.lock()) {
            owner->DespawnItem(*this);
            return true;
        }
        return false;
    }

protected:
    PoolableItem() = default;
    ~PoolableItem() = default;

private:
    template <class T, class... Args> friend class MemoryPool;
    std::weak_ptr<IMemoryPool> pool;
};

} // namespace Engine
