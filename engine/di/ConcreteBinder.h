#pragma once

#include "engine/di/DiContainer.h"

#include <any>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

namespace Engine {

// The fluent form of one binding statement, returned by DiContainer::Bind<T>() and
// BindInterfaces[AndSelf]To<C>(). TContract is the bound type (void when the statement binds
// several), TConcrete the class the binding builds or hands out. Each call returns the binder, so a
// statement reads like a row of a binding table:
//   Container.Bind<IInputProcess>().To<PlayerInput>().FromComponentInNewPrefab(playerInput).AsSingle().NonLazy();
template <class TContract, class TConcrete> class ConcreteBinder {
public:
    ConcreteBinder(DiContainer& container, std::shared_ptr<Detail::Binding> binding)
        : container(&container), binding(std::move(binding))
    {
    }

    // Builds TImpl (derived from the bound type) instead of the bound type. Comes right after Bind.
    template <class TImpl>
    requires(!std::is_void_v<TContract>) ConcreteBinder<TContract, TImpl> To()
    {
        static_assert(std::is_base_of_v<TContract, TImpl>, "To<TImpl>() needs a class derived from the bound type");
        if (binding->source != Detail::BindSource::New || !binding->onInstantiated.empty()) {
            throw InvalidOperationException("To<" + TypeName<TImpl>() + ">() comes right after Bind<" +
                                            TypeName<TContract>() + ">()");
        }
        binding->concreteId = TypeId<TImpl>();
        binding->concreteName = &TypeName<TImpl>();
        binding->objectOptions.componentTypeName = TypeName<TImpl>();
        binding->contracts.front().cast = &Detail::UpcastTo<TImpl, TContract>;
        if constexpr (Detail::Buildable<TImpl>) {
            binding->construct = Detail::NewConstruct<TImpl>();
            binding->inject = Detail::NewInject<TImpl>();
        } else {
            binding->construct = nullptr;
            binding->inject = nullptr;
        }
        return ConcreteBinder<TContract, TImpl>(*container, binding);
    }

    // Hands out this object (the on-instantiated hooks do not run for it).
    ConcreteBinder FromInstance(std::shared_ptr<TConcrete> instance)
    {
        if (!instance) {
            throw ArgumentNullException("instance");
        }
        SetSource(Detail::BindSource::Instance,
                  [instance](DiContainer&, InjectArguments&, const Detail::Binding&) -> std::shared_ptr<void> {
                      return instance;
                  });
        binding->cached.instance = instance;
        return *this;
    }

    // Hands out what `method(container)` returns (a std::shared_ptr to TConcrete or a derived class),
    // as it is: no injection.
    template <class F> ConcreteBinder FromMethod(F method)
    {
        SetSource(Detail::BindSource::Method,
                  [method = std::move(method)](DiContainer& c, InjectArguments&,
                                               const Detail::Binding&) mutable -> std::shared_ptr<void> {
                      std::shared_ptr<TConcrete> object = method(c);
                      return object;
                  });
        return *this;
    }

    // Hands out the TConcrete that the container resolves (another binding's object).
    ConcreteBinder FromResolve()
    {
        return FromResolveGetter<TConcrete>([](const std::shared_ptr<TConcrete>& object) { return object; });
    }

    // Resolves S, then hands out getter(S): `getter` takes `S&` or `const std::shared_ptr<S>&` and
    // returns a std::shared_ptr to TConcrete (or a derived class), or a reference to a TConcrete
    // inside S (held then through S's pointer, so S stays alive).
    template <class S, class F> ConcreteBinder FromResolveGetter(F getter)
    {
        SetSource(Detail::BindSource::Getter,
                  [getter = std::move(getter)](DiContainer& c, InjectArguments&,
                                               const Detail::Binding&) mutable -> std::shared_ptr<void> {
                      std::shared_ptr<S> source = c.template Resolve<S>();
                      if constexpr (std::is_invocable_v<F&, S&>) {
                          return Hold(source, getter(*source));
                      } else {
                          return Hold(source, getter(source));
                      }
                  });
        return *this;
    }

    // Makes the object with `factory(container)` (a std::shared_ptr<TConcrete>), then treats it as
    // one the container built: its injected Init runs, the on-instantiated hooks run, and the single
    // scope shares it per concrete class. The object model's binding kinds below are made with it.
    template <class F> ConcreteBinder FromFactory(F factory)
    {
        SetSource(Detail::BindSource::Factory,
                  [factory = std::move(factory)](DiContainer& c, InjectArguments&,
                                                 const Detail::Binding&) mutable -> std::shared_ptr<void> {
                      std::shared_ptr<TConcrete> object = factory(c);
                      return object;
                  });
        binding->inject = Detail::NewInject<TConcrete>();
        return *this;
    }

    // A new object (named by WithGameObjectName, else after the class) carrying a new TConcrete
    // component; it lives as long as the container. Defined by the object model (ObjectModelSource.h).
    ConcreteBinder FromNewComponentOnNewGameObject()
    {
        SetSource(Detail::BindSource::Factory,
                  [](DiContainer& c, InjectArguments&, const Detail::Binding& b) -> std::shared_ptr<void> {
                      std::shared_ptr<TConcrete> object =
                          NewComponentOnNewGameObjectSource<TConcrete>::Create(c, b.objectOptions);
                      return object;
                  });
        binding->inject = Detail::NewInject<TConcrete>();
        return *this;
    }

    // A new copy of the object template `prefab`, taking its TConcrete component; it lives as long as
    // the container. Defined by the object model (ObjectModelSource.h).
    template <class TPrefab> ConcreteBinder FromComponentInNewPrefab(TPrefab prefab)
    {
        SetSource(Detail::BindSource::Factory,
                  [prefab = std::move(prefab)](DiContainer& c, InjectArguments&,
                                               const Detail::Binding& b) -> std::shared_ptr<void> {
                      std::shared_ptr<TConcrete> object =
                          ComponentInNewPrefabSource<TConcrete, TPrefab>::Create(c, prefab, b.objectOptions);
                      return object;
                  });
        binding->inject = Detail::NewInject<TConcrete>();
        return *this;
    }

    // Name of the object that an object-model binding makes.
    ConcreteBinder WithGameObjectName(std::string name)
    {
        binding->objectOptions.gameObjectName = std::move(name);
        return *this;
    }

    // Values for the class's Arg<X> entries, matched by type.
    template <class... A> ConcreteBinder WithArguments(A&&... args)
    {
        binding->arguments.clear();
        (binding->arguments.emplace_back(std::in_place_type<std::decay_t<A>>, std::forward<A>(args)), ...);
        return *this;
    }

    ConcreteBinder AsSingle() { return SetScope(Detail::BindScope::Single); }
    ConcreteBinder AsCached() { return SetScope(Detail::BindScope::Cached); }
    ConcreteBinder AsTransient() { return SetScope(Detail::BindScope::Transient); }

    // Made when the container starts, in declaration order.
    ConcreteBinder NonLazy()
    {
        binding->nonLazy = true;
        return *this;
    }
    ConcreteBinder Lazy()
    {
        binding->nonLazy = false;
        return *this;
    }

    // Runs `hook(container, object)` or `hook(object)` (object: const std::shared_ptr<TConcrete>&) each
    // time this binding produces an object, after its Init; `container` is the one holding the binding.
    template <class F> ConcreteBinder OnInstantiated(F hook)
    {
        binding->onInstantiated.push_back(
            [hook = std::move(hook)](DiContainer& c, const std::shared_ptr<void>& object) mutable {
                auto typed = std::static_pointer_cast<TConcrete>(object);
                if constexpr (std::is_invocable_v<F&, DiContainer&, const std::shared_ptr<TConcrete>&>) {
                    hook(c, typed);
                } else {
                    hook(typed);
                }
            });
        return *this;
    }

    // Binds every type of `Interfaces<I...>` to TConcrete on `binding` (BindInterfaces[AndSelf]To).
    template <class... I>
    static void AddInterfaces(DiContainer& container, const std::shared_ptr<Detail::Binding>& binding,
                              Interfaces<I...>*)
    {
        (AddInterface<I>(container, binding), ...);
    }

private:
    template <class I> static void AddInterface(DiContainer& container, const std::shared_ptr<Detail::Binding>& binding)
    {
        static_assert(std::is_base_of_v<I, TConcrete>, "A type listed in Interfaces<...> must be a base of the class");
        for (const auto& contract : binding->contracts) {
            if (contract.typeId == TypeId<I>()) {
                return;
            }
        }
        container.AddContract(binding, TypeId<I>(), TypeName<I>(), &Detail::UpcastTo<TConcrete, I>);
    }

    template <class S, class R> static std::shared_ptr<void> Hold(const std::shared_ptr<S>& source, R&& result)
    {
        if constexpr (std::is_lvalue_reference_v<R&&> && !requires { typename std::remove_cvref_t<R>::element_type; }) {
            // A reference into S: share S's ownership.
            std::shared_ptr<TConcrete> object(source, &static_cast<TConcrete&>(result));
            return object;
        } else {
            std::shared_ptr<TConcrete> object = std::forward<R>(result);
            return object;
        }
    }

    void SetSource(Detail::BindSource source, Detail::ConstructFunction construct)
    {
        binding->source = source;
        binding->construct = std::move(construct);
        binding->inject = nullptr;
        binding->cached = Detail::InstanceSlot();
    }

    ConcreteBinder SetScope(Detail::BindScope scope)
    {
        binding->scope = scope;
        return *this;
    }

    DiContainer* container;
    std::shared_ptr<Detail::Binding> binding;
};

} // namespace Engine
