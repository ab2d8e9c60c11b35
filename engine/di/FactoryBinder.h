#pragma once

#include "engine/di/DiContainer.h"

#include <functional>
#include <memory>
#include <tuple>
#include <utility>

namespace Engine {

// The fluent form of BindFactory<T, TFactory>(). The factory itself is one object per binding.
// By default each Create(args...) instantiates a new T through the container that holds the
// binding (args go to T's Arg<X> entries).
//   Container.BindFactory<WacomDrawing, WacomDrawing::Factory>();
//   Container.BindFactory<AutoCooldownTimer, AutoCooldownTimer::Factory>().FromPoolableMemoryPool();
template <class TFactory, class... Args> class FactoryBinder<TFactory, std::tuple<Args...>> {
    using T = typename TFactory::Product;

public:
    FactoryBinder(DiContainer&, std::shared_ptr<Detail::Binding> binding)
        : binding(std::move(binding)), settings(std::make_shared<Settings>())
    {
        this->binding->construct = [settings = settings](DiContainer& c, InjectArguments&,
                                                         const Detail::Binding&) -> std::shared_ptr<void> {
            return MakeFactory(c, *settings);
        };
    }

    // Each Create returns `method(container, args...)` (a std::shared_ptr<T>).
    template <class F> FactoryBinder FromMethod(F method)
    {
        settings->mode = Mode::Method;
        settings->method = std::move(method);
        return *this;
    }

    // Each Create spawns from a pool of reusable T: a despawned item when there is one (its
    // OnSpawned(args...) runs), a new injected T otherwise. Items go back with the pool's Despawn
    // or PoolableItem::ReturnToPool (their OnDespawned runs).
    FactoryBinder FromPoolableMemoryPool()
    {
        settings->mode = Mode::Pool;
        return *this;
    }

    // Items the pool makes when the factory is created.
    FactoryBinder WithInitialSize(std::size_t count)
    {
        settings->initialSize = count;
        return *this;
    }

    FactoryBinder NonLazy()
    {
        binding->nonLazy = true;
        return *this;
    }

private:
    enum class Mode { New, Method, Pool };
    struct Settings {
        Mode mode = Mode::New;
        std::function<std::shared_ptr<T>(DiContainer&, Args...)> method;
        std::size_t initialSize = 0;
    };

    static std::shared_ptr<void> MakeFactory(DiContainer& container, const Settings& settings)
    {
        std::weak_ptr<DiContainer> weak = container.weak_from_this();
        switch (settings.mode) {
        case Mode::Method:
            return std::make_shared<TFactory>([weak, method = settings.method](Args... args) {
                return method(*Detail::LockContainer(weak, TypeName<TFactory>()), std::forward<Args>(args)...);
            });
        case Mode::Pool: {
            auto pool = std::make_shared<MemoryPool<T, Args...>>(
                [weak] { return Detail::LockContainer(weak, TypeName<TFactory>())->template Instantiate<T>(); },
                settings.initialSize);
            return std::make_shared<TFactory>([pool](Args... args) { return pool->Spawn(std::forward<Args>(args)...); },
                                              pool);
        }
        case Mode::New:
            break;
        }
        return std::make_shared<TFactory>([weak](Args... args) {
            return Detail::LockContainer(weak, TypeName<TFactory>())
                ->template Instantiate<T>(std::forward<Args>(args)...);
        });
    }

    std::shared_ptr<Detail::Binding> binding;
    std::shared_ptr<Settings> settings;
};

} // namespace Engine
