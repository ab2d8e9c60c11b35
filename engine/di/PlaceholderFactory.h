#pragma once

#include "engine/di/IMemoryPool.h"

#include <functional>
#include <memory>
#include <tuple>
#include <utility>

namespace Engine {

// An injectable factory of T. BindFactory<T, TFactory>() binds it; each Create builds a new T
// through the container (constructor and Init injected, `args` matched to the class's Arg<X>
// entries) or, when the binding is pooled, spawns one from its pool. A class usually names its
// factory:  class Factory : public Engine::PlaceholderFactory<WacomDrawing> { using
// PlaceholderFactory::PlaceholderFactory; };
template <class T, class... Args> class PlaceholderFactory {
public:
    using Product = T;
    using Arguments = std::tuple<Args...>;
    using CreateFunction = std::function<std::shared_ptr<T>(Args...)>;

    explicit PlaceholderFactory(CreateFunction create, std::shared_ptr<IMemoryPool> pool = nullptr)
        : create(std::move(create)), pool(std::move(pool))
    {
    }
    virtual ~PlaceholderFactory() = default;

    std::shared_ptr<T> Create(Args... args) { return create(std::forward<Args>(args)...); }

    // The pool behind a pooled factory; null for a plain one.
    const std::shared_ptr<IMemoryPool>& Pool() const { return pool; }

private:
    CreateFunction create;
    std::shared_ptr<IMemoryPool> pool;
};

} // namespace Engine
