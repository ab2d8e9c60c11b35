#pragma once

#include "engine/core/Exceptions.h"
#include "engine/di/IDisposable.h"
#include "engine/di/IInitializable.h"
#include "engine/di/Inject.h"
#include "engine/di/InjectArguments.h"
#include "engine/di/Installer.h"
#include "engine/di/MemoryPool.h"
#include "engine/di/ObjectModelSource.h"
#include "engine/di/PlaceholderFactory.h"
#include "engine/di/ResolveException.h"
#include "engine/di/SignalBus.h"
#include "engine/di/TypeName.h"
#include "engine/di/detail/Binding.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Engine {

template <class TContract, class TConcrete> class ConcreteBinder;
template <class TFactory, class Arguments = typename TFactory::Arguments> class FactoryBinder;
template <class TPool> class MemoryPoolBinder;

// The dependency-injection container. One project container lives for the whole run; each scene
// gets a child made with CreateSubContainer(). Services are held as std::shared_ptr.
//
// Bindings (installers declare them, in order):
//   Container.Bind<ILogService>().To<LogService>().AsSingle().NonLazy();
//   Container.BindInterfacesAndSelfTo<AdsManager>().AsSingle();
//   Container.Bind<KelvaneLocalData>().FromResolveGetter<HandleLocalDataServices>(
//       [](HandleLocalDataServices& store) { return store.Load<KelvaneLocalData>(); }).AsCached();
//   Container.BindFactory<WacomDrawing, WacomDrawing::Factory>();
// The calls after Bind go in this order: To, From..., With..., As..., NonLazy, OnInstantiated.
//
// Scopes: AsTransient (the default) builds afresh for every consumer; AsCached keeps one object per
// binding statement (shared by all the types that statement binds); AsSingle keeps one object per
// concrete class in this container, shared by every single-scoped binding that builds that class (by
// its constructor or an object-model source; the first one asked builds it). Bindings that take their
// object from elsewhere (FromInstance, FromMethod, FromResolveGetter) keep it once per binding when
// single or cached. Bindings are lazy: made on first request, or at Start when NonLazy or bound as
// IInitializable.
//
// Resolution: a child looks at its own bindings first, then its parent's; a parent's binding builds
// in the parent (its dependencies come from the parent, and `DiContainer` there is the parent).
// Resolve throws ResolveException naming the type when nothing binds it, when several bindings of
// this container match, or on a dependency cycle. Injection order is constructor, then the injected
// Init (see Inject.h); a single or cached object is held before its Init runs, so two objects may
// reach each other through their Init methods (not through their constructors).
//
// Start and end: Start() makes the eager bindings in declaration order, then calls Initialize on
// every IInitializable binding in binding order (making it if needed, each object once). Dispose()
// disposes live child containers first, calls Dispose on every IDisposable binding that holds an
// object, in binding order, releases every instance, and then runs the dispose hooks (newest first).
// Errors thrown by Dispose or a hook are logged and do not stop the others.
//
// Ownership: Create() and CreateSubContainer() return the container's owning handle; when the last
// copy of it goes, the container disposes itself. Handles obtained from inside (an injected
// DiContainer, shared_from_this()) keep the object's memory valid but do not keep it from being
// disposed, so a service that holds its own container forms no cycle; using a disposed container
// throws InvalidOperationException. A child keeps its parent's memory valid.
//
// Main thread only.
class DiContainer : public std::enable_shared_from_this<DiContainer> {
    struct PrivateTag {};

public:
    // A root (project) container; the returned handle owns it.
    static std::shared_ptr<DiContainer> Create();
    DiContainer(PrivateTag, std::shared_ptr<DiContainer> parent);
    ~DiContainer();
    DiContainer(const DiContainer&) = delete;
    DiContainer& operator=(const DiContainer&) = delete;

    // A child that resolves from this container whenever it has no binding of its own; the returned
    // handle owns it (a scene holds it for as long as the scene lives).
    std::shared_ptr<DiContainer> CreateSubContainer();
    const std::shared_ptr<DiContainer>& ParentContainer() const { return parent; }

    // --- Bindings ---

    template <class T> ConcreteBinder<T, T> Bind();
    // Removes this container's bindings of T, then binds T anew.
    template <class T> ConcreteBinder<T, T> Rebind();
    // Removes this container's bindings of T (not a parent's); true when there was one.
    template <class T> bool Unbind();
    // Binds every type in TConcrete::Interfaces to TConcrete, as one binding statement.
    template <class TConcrete> ConcreteBinder<void, TConcrete> BindInterfacesTo();
    // The same, plus TConcrete itself.
    template <class TConcrete> ConcreteBinder<void, TConcrete> BindInterfacesAndSelfTo();
    template <class T> ConcreteBinder<T, T> BindInstance(std::shared_ptr<T> instance);
    // Binds TFactory (a PlaceholderFactory<T, Args...> or a class derived from one).
    template <class T, class TFactory = PlaceholderFactory<T>> FactoryBinder<TFactory> BindFactory();
    // Binds TPool (a MemoryPool<T, Args...> or a class derived from one) whose items this container builds.
    template <class T, class TPool = MemoryPool<T>> MemoryPoolBinder<TPool> BindMemoryPool();
    // True when this container or a parent binds T.
    template <class T> bool HasBinding() const;
    template <class T> bool HasLocalBinding() const;
    // Declares a signal on the signal bus this container resolves (the project-wide one).
    template <class TSignal> void DeclareSignal();

    // --- Resolution ---

    template <class T> std::shared_ptr<T> Resolve();
    // Null when nothing binds T (still throws when several bindings match).
    template <class T> std::shared_ptr<T> TryResolve();
    // Every binding of T: this container's in binding order, then its parent's.
    template <class T> std::vector<std::shared_ptr<T>> ResolveAll();
    // Builds a new T that need not be bound: constructor and Init injected from this container;
    // `args` go to the class's Arg<X> entries.
    template <class T, class... A> std::shared_ptr<T> Instantiate(A&&... args);
    // Runs the injected Init of an object made elsewhere (a component made from a template).
    template <class T> void Inject(T& object);
    template <class T> void Inject(const std::shared_ptr<T>& object)
    {
        if (!object) {
            throw ArgumentNullException("object");
        }
        Inject(*object);
    }

    // --- Installers ---

    template <class TInstaller, class... A> void Install(A&&... args);
    // The installers run on this container by Install, by type name, in the order they began (an installer's
    // sub-installers follow it); for diagnostics and tests.
    const std::vector<std::string>& InstalledInstallers() const { return installedInstallers; }

    // --- Start and end ---

    void Start();
    void Dispose();
    bool IsStarted() const { return started; }
    bool IsDisposed() const { return disposed; }
    // Runs when the container is disposed, after the services' Dispose and after the container has
    // released its instances; the object model uses it to destroy the objects it made for this container.
    void AddDisposeHook(std::function<void()> hook);

private:
    template <class, class> friend class ConcreteBinder;
    template <class, class> friend class FactoryBinder;
    template <class> friend class MemoryPoolBinder;

    struct ContractRef {
        std::shared_ptr<Detail::Binding> binding;
        std::size_t index;
    };

    static std::shared_ptr<DiContainer> OwningHandle(std::shared_ptr<DiContainer> container);
    std::shared_ptr<Detail::Binding> NewBinding(std::size_t concreteId, const std::string& concreteName);
    void AddContract(const std::shared_ptr<Detail::Binding>& binding, std::size_t typeId, const std::string& typeName,
                     Detail::CastFunction cast);
    bool UnbindById(std::size_t typeId);
    bool HasBindingById(std::size_t typeId, bool localOnly) const;
    std::shared_ptr<void> ResolveById(std::size_t typeId, const std::string& typeName, bool optional);
    void ResolveAllById(std::size_t typeId, std::vector<std::shared_ptr<void>>& out);
    std::shared_ptr<void> ProduceContract(ContractRef ref);
    std::shared_ptr<void> Produce(const std::shared_ptr<Detail::Binding>& binding);
    Detail::InstanceSlot* SlotFor(Detail::Binding& binding);
    std::shared_ptr<void> HeldInstance(const ContractRef& ref);
    void CheckUsable() const;

    std::shared_ptr<DiContainer> parent;
    std::vector<std::weak_ptr<DiContainer>> children;
    std::vector<std::shared_ptr<Detail::Binding>> bindings;
    std::unordered_map<std::size_t, std::vector<ContractRef>> contracts;
    std::unordered_map<std::size_t, Detail::InstanceSlot> singles;
    std::vector<std::function<void()>> disposeHooks;
    std::vector<std::string> installedInstallers;
    bool started = false;
    bool disposing = false;
    bool disposed = false;
};

namespace Detail {

// Marks one object under construction, for the messages of missing bindings and cycles.
class BuildScope {
public:
    explicit BuildScope(const std::string& typeName);
    ~BuildScope();
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;
    // "A -> B -> C" for the objects under construction, or empty.
    static std::string Path();
};

// --- How one entry of an Inject<...> list is obtained ---

template <class E> struct InjectEntry {
    using Value = std::shared_ptr<E>;
    static Value Get(DiContainer& container, InjectArguments&, const std::string&) { return container.Resolve<E>(); }
};

template <class E> struct InjectEntry<Optional<E>> {
    using Value = std::shared_ptr<E>;
    static Value Get(DiContainer& container, InjectArguments&, const std::string&) { return container.TryResolve<E>(); }
};

template <class E> struct InjectEntry<All<E>> {
    using Value = std::vector<std::shared_ptr<E>>;
    static Value Get(DiContainer& container, InjectArguments&, const std::string&) { return container.ResolveAll<E>(); }
};

template <class E> struct InjectEntry<Arg<E>> {
    using Value = E;
    static Value Get(DiContainer&, InjectArguments& args, const std::string& builtType)
    {
        return args.template Take<E>(builtType);
    }
};

template <class T>
concept HasInjectList = requires
{
    typename T::Inject;
};
template <class T>
concept HasInjectInit = requires
{
    typename T::InjectInit;
};
template <class T>
concept HasInterfaces = requires
{
    typename T::Interfaces;
};
// The container can build T from its constructor.
template <class T>
concept Buildable =
    std::is_class_v<T> && !std::is_abstract_v<T> && (HasInjectList<T> || std::is_default_constructible_v<T>);

template <class T, class... E>
std::shared_ptr<T> ConstructWith(DiContainer& container, InjectArguments& args, Engine::Inject<E...>*)
{
    // Braced initialisation resolves the entries left to right.
    std::tuple<typename InjectEntry<E>::Value...> values{InjectEntry<E>::Get(container, args, TypeName<T>())...};
    return std::apply([](auto&... value) { return std::make_shared<T>(std::move(value)...); }, values);
}

template <class T> std::shared_ptr<T> Construct(DiContainer& container, InjectArguments& args)
{
    if constexpr (HasInjectList<T>) {
        return ConstructWith<T>(container, args, static_cast<typename T::Inject*>(nullptr));
    } else {
        static_assert(std::is_default_constructible_v<T>,
                      "The class has no `using Inject = Engine::Inject<...>` and no default constructor");
        return std::make_shared<T>();
    }
}

// --- Injected methods ---

template <class M> struct MethodTraits;
template <class C, class R, class... P> struct MethodTraits<R (C::*)(P...)> {
    using Class = C;
    using Params = std::tuple<P...>;
};
template <class C, class R, class... P> struct MethodTraits<R (C::*)(P...) noexcept> {
    using Class = C;
    using Params = std::tuple<P...>;
};

// A parameter of an injected method: std::shared_ptr<X>, std::vector<std::shared_ptr<X>> or X&.
template <class P, class Bare = std::remove_cvref_t<P>> struct MethodParam {
    static_assert(std::is_lvalue_reference_v<P>,
                  "An injected method takes std::shared_ptr<X>, X& or std::vector<std::shared_ptr<X>>");
    using Held = std::shared_ptr<Bare>;
    static Held Get(DiContainer& container) { return container.Resolve<Bare>(); }
    static P Pass(Held& held) { return *held; }
};
template <class P, class X> struct MethodParam<P, std::shared_ptr<X>> {
    using Held = std::shared_ptr<X>;
    static Held Get(DiContainer& container) { return container.Resolve<X>(); }
    static Held&& Pass(Held& held) { return std::move(held); }
};
template <class P, class X> struct MethodParam<P, std::vector<std::shared_ptr<X>>> {
    using Held = std::vector<std::shared_ptr<X>>;
    static Held Get(DiContainer& container) { return container.ResolveAll<X>(); }
    static Held&& Pass(Held& held) { return std::move(held); }
};

template <auto Method, class C, class... P>
void CallInjectedMethod(DiContainer& container, C& object, std::tuple<P...>*)
{
    std::tuple<typename MethodParam<P>::Held...> held{MethodParam<P>::Get(container)...};
    [&]<std::size_t... I>(std::index_sequence<I...>)
    {
        (object.*Method)(MethodParam<P>::Pass(std::get<I>(held))...);
    }
    (std::index_sequence_for<P...>{});
}

template <class T, class... E>
void CallInit(DiContainer& container, InjectArguments& args, T& object, Engine::Inject<E...>*)
{
    std::tuple<typename InjectEntry<E>::Value...> values{InjectEntry<E>::Get(container, args, TypeName<T>())...};
    std::apply([&object](auto&... value) { object.Init(std::move(value)...); }, values);
}

template <class T, auto... Methods>
void CallInit(DiContainer& container, InjectArguments&, T& object, InjectMethods<Methods...>*)
{
    (CallInjectedMethod<Methods>(container, static_cast<typename MethodTraits<decltype(Methods)>::Class&>(object),
                                 static_cast<typename MethodTraits<decltype(Methods)>::Params*>(nullptr)),
     ...);
}

template <class T> void InjectInto(DiContainer& container, InjectArguments& args, T& object)
{
    if constexpr (HasInjectInit<T>) {
        CallInit(container, args, object, static_cast<typename T::InjectInit*>(nullptr));
    }
}

template <class T> ConstructFunction NewConstruct()
{
    return [](DiContainer& container, InjectArguments& args, const Binding&) -> std::shared_ptr<void> {
        return Construct<T>(container, args);
    };
}

template <class T> InjectFunction NewInject()
{
    return [](DiContainer& container, InjectArguments& args, const std::shared_ptr<void>& object) {
        InjectInto<T>(container, args, *std::static_pointer_cast<T>(object));
    };
}

std::shared_ptr<DiContainer> LockContainer(const std::weak_ptr<DiContainer>& container, const std::string& user);

} // namespace Detail

// --- Member templates ---

template <class T> std::shared_ptr<T> DiContainer::Resolve()
{
    if constexpr (std::is_same_v<T, DiContainer>) {
        CheckUsable();
        return shared_from_this();
    } else {
        return std::static_pointer_cast<T>(ResolveById(TypeId<T>(), TypeName<T>(), false));
    }
}

template <class T> std::shared_ptr<T> DiContainer::TryResolve()
{
    if constexpr (std::is_same_v<T, DiContainer>) {
        return Resolve<T>();
    } else {
        return std::static_pointer_cast<T>(ResolveById(TypeId<T>(), TypeName<T>(), true));
    }
}

template <class T> std::vector<std::shared_ptr<T>> DiContainer::ResolveAll()
{
    std::vector<std::shared_ptr<void>> raw;
    ResolveAllById(TypeId<T>(), raw);
    std::vector<std::shared_ptr<T>> result;
    result.reserve(raw.size());
    for (auto& object : raw) {
        result.push_back(std::static_pointer_cast<T>(std::move(object)));
    }
    return result;
}

template <class T, class... A> std::shared_ptr<T> DiContainer::Instantiate(A&&... args)
{
    static_assert(Detail::Buildable<T>,
                  "Instantiate needs a concrete class with an Inject list or a default constructor");
    CheckUsable();
    Detail::BuildScope scope(TypeName<T>());
    InjectArguments extra = InjectArguments::Of(std::forward<A>(args)...);
    std::shared_ptr<T> object = Detail::Construct<T>(*this, extra);
    Detail::InjectInto<T>(*this, extra, *object);
    extra.CheckAllUsed(TypeName<T>());
    return object;
}

template <class T> void DiContainer::Inject(T& object)
{
    CheckUsable();
    Detail::BuildScope scope(TypeName<T>());
    InjectArguments none;
    Detail::InjectInto<T>(*this, none, object);
}

template <class T> bool DiContainer::Unbind()
{
    return UnbindById(TypeId<T>());
}

template <class T> bool DiContainer::HasBinding() const
{
    return std::is_same_v<T, DiContainer> || HasBindingById(TypeId<T>(), false);
}

template <class T> bool DiContainer::HasLocalBinding() const
{
    return std::is_same_v<T, DiContainer> || HasBindingById(TypeId<T>(), true);
}

template <class TSignal> void DiContainer::DeclareSignal()
{
    Resolve<SignalBus>()->template DeclareSignal<TSignal>();
}

template <class TInstaller, class... A> void DiContainer::Install(A&&... args)
{
    static_assert(std::is_base_of_v<Installer, TInstaller>, "Install<T> takes a class derived from Engine::Installer");
    CheckUsable();
    std::unique_ptr<TInstaller> installer;
    if constexpr (std::is_constructible_v<TInstaller, DiContainer&, A...>) {
        installer = std::make_unique<TInstaller>(*this, std::forward<A>(args)...);
    } else {
        Installer::ConstructionScope scope(*this);
        installer = std::make_unique<TInstaller>(std::forward<A>(args)...);
    }
    installedInstallers.push_back(TypeName<TInstaller>());
    installer->InstallBindings();
}

template <class TInstaller, class... A> void Installer::Install(DiContainer& container, A&&... args)
{
    container.template Install<TInstaller>(std::forward<A>(args)...);
}

} // namespace Engine

#include "engine/di/ConcreteBinder.h"
#include "engine/di/FactoryBinder.h"
#include "engine/di/MemoryPoolBinder.h"

namespace Engine {

template <class T> ConcreteBinder<T, T> DiContainer::Bind()
{
    static_assert(!std::is_same_v<T, DiContainer>, "Every container already gives itself as DiContainer");
    CheckUsable();
    auto binding = NewBinding(TypeId<T>(), TypeName<T>());
    AddContract(binding, TypeId<T>(), TypeName<T>(), &Detail::UpcastTo<T, T>);
    if constexpr (Detail::Buildable<T>) {
        binding->construct = Detail::NewConstruct<T>();
        binding->inject = Detail::NewInject<T>();
    }
    return ConcreteBinder<T, T>(*this, binding);
}

template <class T> ConcreteBinder<T, T> DiContainer::Rebind()
{
    Unbind<T>();
    return Bind<T>();
}

template <class TConcrete> ConcreteBinder<void, TConcrete> DiContainer::BindInterfacesTo()
{
    static_assert(Detail::HasInterfaces<TConcrete>,
                  "BindInterfacesTo needs `using Interfaces = Engine::Interfaces<...>` in the class");
    CheckUsable();
    auto binding = NewBinding(TypeId<TConcrete>(), TypeName<TConcrete>());
    ConcreteBinder<void, TConcrete>::AddInterfaces(*this, binding,
                                                   static_cast<typename TConcrete::Interfaces*>(nullptr));
    if constexpr (Detail::Buildable<TConcrete>) {
        binding->construct = Detail::NewConstruct<TConcrete>();
        binding->inject = Detail::NewInject<TConcrete>();
    }
    return ConcreteBinder<void, TConcrete>(*this, binding);
}

template <class TConcrete> ConcreteBinder<void, TConcrete> DiContainer::BindInterfacesAndSelfTo()
{
    CheckUsable();
    auto binding = NewBinding(TypeId<TConcrete>(), TypeName<TConcrete>());
    AddContract(binding, TypeId<TConcrete>(), TypeName<TConcrete>(), &Detail::UpcastTo<TConcrete, TConcrete>);
    if constexpr (Detail::HasInterfaces<TConcrete>) {
        ConcreteBinder<void, TConcrete>::AddInterfaces(*this, binding,
                                                       static_cast<typename TConcrete::Interfaces*>(nullptr));
    }
    if constexpr (Detail::Buildable<TConcrete>) {
        binding->construct = Detail::NewConstruct<TConcrete>();
        binding->inject = Detail::NewInject<TConcrete>();
    }
    return ConcreteBinder<void, TConcrete>(*this, binding);
}

template <class T> ConcreteBinder<T, T> DiContainer::BindInstance(std::shared_ptr<T> instance)
{
    return Bind<T>().FromInstance(std::move(instance));
}

template <class T, class TFactory> FactoryBinder<TFactory> DiContainer::BindFactory()
{
    static_assert(std::is_same_v<typename TFactory::Product, T>, "TFactory must be a factory of T");
    CheckUsable();
    auto binding = NewBinding(TypeId<TFactory>(), TypeName<TFactory>());
    AddContract(binding, TypeId<TFactory>(), TypeName<TFactory>(), &Detail::UpcastTo<TFactory, TFactory>);
    binding->scope = Detail::BindScope::Cached;
    binding->source = Detail::BindSource::Method;
    return FactoryBinder<TFactory>(*this, binding);
}

template <class T, class TPool> MemoryPoolBinder<TPool> DiContainer::BindMemoryPool()
{
    static_assert(std::is_base_of_v<IMemoryPool, TPool>, "TPool must be a MemoryPool of T");
    CheckUsable();
    auto binding = NewBinding(TypeId<TPool>(), TypeName<TPool>());
    AddContract(binding, TypeId<TPool>(), TypeName<TPool>(), &Detail::UpcastTo<TPool, TPool>);
    binding->scope = Detail::BindScope::Cached;
    binding->source = Detail::BindSource::Method;
    return MemoryPoolBinder<TPool>(*this, binding);
}

} // namespace Engine
