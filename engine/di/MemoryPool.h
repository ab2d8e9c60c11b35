#pragma once

#include "engine/core/Exceptions.h"
#include "engine/di/IMemoryPool.h"
#include "engine/di/PoolableItem.h"
#include "engine/di/TypeName.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace Engine {

// A pool of reusable T. Spawn hands out a despawned item when there is one (the last despawned
// first) and makes a new one otherwise; it then calls the item's `OnSpawned(args...)` when T has one.
// Despawn calls `OnDespawned()` when T has one and keeps the item for the next Spawn. Items deriving
// from PoolableItem learn their pool while spawned. The pool must be held by std::shared_ptr (the
// container does) for PoolableItem::ReturnToPool to reach it.
template <class T, class... Args> class MemoryPool : public IMemoryPool {
public:
    using Item = T;
    using ItemFactory = std::function<std::shared_ptr<T>()>;

    explicit MemoryPool(ItemFactory create, std::size_t initialSize = 0) : create(std::move(create))
    {
        Resize(initialSize);
    }

    std::shared_ptr<T> Spawn(Args... args)
    {
        std::shared_ptr<T> item;
        if (!inactive.empty()) {
            item = std::move(inactive.back());
            inactive.pop_back();
        } else {
            item = MakeItem();
        }
        active.push_back(item);
        if constexpr (std::is_base_of_v<PoolableItem, T>) {
            static_cast<PoolableItem&>(*item).pool = weak_from_this();
        }
        if constexpr (requires(T & t) { t.OnSpawned(std::declval<Args>()...); }) {
            item->OnSpawned(std::forward<Args>(args)...);
        }
        return item;
    }

    void Despawn(const std::shared_ptr<T>& item) { DespawnAt(IndexOf(item.get())); }
    void Despawn(T& item) { DespawnAt(IndexOf(&item)); }

    void DespawnItem(PoolableItem& item) override
    {
        if constexpr (std::is_base_of_v<PoolableItem, T>) {
            for (std::size_t i = 0; i < active.size(); ++i) {
                if (static_cast<PoolableItem*>(active[i].get()) == &item) {
                    DespawnAt(i);
                    return;
                }
            }
        }
        ThrowNotSpawned();
    }

    // Makes despawned items until `count` are waiting.
    void Resize(std::size_t count)
    {
        while (inactive.size() < count) {
            inactive.push_back(MakeItem());
        }
        if (inactive.size() > count) {
            inactive.resize(count);
        }
    }

    void Clear() override { inactive.clear(); }
    std::size_t NumTotal() const override { return active.size() + inactive.size(); }
    std::size_t NumActive() const override { return active.size(); }
    std::size_t NumInactive() const override { return inactive.size(); }
    const std::string& ItemTypeName() const override { return TypeName<T>(); }

private:
    std::shared_ptr<T> MakeItem()
    {
        auto item = create();
        if (!item) {
            throw InvalidOperationException("The pool of '" + TypeName<T>() + "' could not make an item");
        }
        return item;
    }

    std::size_t IndexOf(const T* item) const
    {
        for (std::size_t i = 0; i < active.size(); ++i) {
            if (active[i].get() == item) {
                return i;
            }
        }
        ThrowNotSpawned();
    }

    void DespawnAt(std::size_t index)
    {
        std::shared_ptr<T> item = std::move(active[index]);
        active[index] = std::move(active.back());
        active.pop_back();
        inactive.push_back(item);
        if constexpr (std::is_base_of_v<PoolableItem, T>) {
            static_cast<PoolableItem&>(*item).pool.reset();
        }
        if constexpr (requires(T & t) { t.OnDespawned(); }) {
            item->OnDespawned();
        }
    }

    [[noreturn]] void ThrowNotSpawned() const
    {
        throw InvalidOperationException("Despawn of a '" + TypeName<T>() +
                                        "' that this pool did not hand out or that is despawned already");
    }

    ItemFactory create;
    std::vector<std::shared_ptr<T>> active;
    std::vector<std::shared_ptr<T>> inactive;
};

} // namespace Engine
