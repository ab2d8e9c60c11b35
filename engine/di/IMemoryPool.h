#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace Engine {

class PoolableItem;

// The untyped face of a memory pool, for items that give themselves back (PoolableItem) and for
// code that reports on pools.
class IMemoryPool : public std::enable_shared_from_this<IMemoryPool> {
public:
    virtual ~IMemoryPool() = default;
    virtual std::size_t NumTotal() const = 0;
    virtual std::size_t NumActive() const = 0;
    virtual std::size_t NumInactive() const = 0;
    virtual const std::string& ItemTypeName() const = 0;
    // Takes back an item this pool handed out; throws when it is not one of its spawned items.
    virtual void DespawnItem(PoolableItem& item) = 0;
    // Drops every despawned item (spawned ones stay with their holders).
    virtual void Clear() = 0;
};

} // namespace Engine
