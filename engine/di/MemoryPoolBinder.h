#pragma once

#include "engine/di/DiContainer.h"

#include <memory>
#include <utility>

namespace Engine {

// The fluent form of BindMemoryPool<T, TPool>(): binds one pool per binding whose items the
// container instantiates (constructor and Init injected).
//   Container.BindMemoryPool<Bullet, Bullet::Pool>().WithInitialSize(8);
template <class TPool> class MemoryPoolBinder {
    using T = typename TPool::Item;

public:
    MemoryPoolBinder(DiContainer&, std::shared_ptr<Detail::Binding> binding)
        : binding(std::move(binding)), initialSize(std::make_shared<std::size_t>(0))
    {
        this->binding->construct = [size = initialSize](DiContainer& c, InjectArguments&,
                                                        const Detail::Binding&) -> std::shared_ptr<void> {
            std::weak_ptr<DiContainer> weak = c.weak_from_this();
            return std::make_shared<TPool>(
                [weak] { return Detail::LockContainer(weak, TypeName<TPool>())->template Instantiate<T>(); }, *size);
        };
    }

    // Items the pool makes when it is created.
    MemoryPoolBinder WithInitialSize(std::size_t count)
    {
        *initialSize = count;
        return *this;
    }

    MemoryPoolBinder NonLazy()
    {
        binding->nonLazy = true;
        return *this;
    }

private:
    std::shared_ptr<Detail::Binding> binding;
    std::shared_ptr<std::size_t> initialSize;
};

} // namespace Engine
