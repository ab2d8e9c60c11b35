/*
 * Stores bindings and the contracts that lead to them, and turns a request for a type into an
 * object. ResolveById walks from this container up through its parents, Produce builds the object
 * or returns the one held in the slot that SlotFor picks, and ProduceContract casts it to the
 * requested type. BuildScope records the chain of builds on the thread for error messages. Start
 * builds the non-lazy bindings before it initializes services; Dispose takes down children,
 * services, instances and hooks in that order, after which resolving throws.
 */
#include "engine/di/DiContainer.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace Engine {

namespace {

// The objects under construction on this thread, outermost first.
thread_local std::vector<const std::string*> buildPath;

std::string WhileBuilding()
{
    const std::string path = Detail::BuildScope::Path();
    return path.empty() ? std::string() : " (while building " + path + ")";
}

// Logs and swallows exceptions, so one failing cleanup step does not stop the rest or escape from
// a destructor or a handle's deleter.
template <class F> void RunLogged(F&& action, const char* what)
{
    try {
        action();
    } catch (const std::exception& e) {
        Log::Exception(e);
    } catch (...) {
        Log::Error(std::string("Unknown exception in ") + what);
    }
}

} // namespace

namespace Detail {

BuildScope::BuildScope(const std::string& typeName)
{
    // Keeps the address, not a copy, so the name must outlive this scope.
    buildPath.push_back(&typeName);
}

BuildScope::~BuildScope()
{
    buildPath.pop_back();
}

std::string BuildScope::Path()
{
    std::string path;
    for (const std::string* name : buildPath) {
        if (!path.empty()) {
            path += " -> ";
        }
        path += *name;
    }
    return path;
}

std::shared_ptr<DiContainer> LockContainer(const std::weak_ptr<DiContainer>& container, const std::string& user)
{
    auto locked = container.lock();
    // Lock alone is not enough: another reference can keep a container alive after it was
    // disposed.
    if (!locked || locked->IsDisposed()) {
        throw InvalidOperationException("'" + user + "' was used after its container was disposed");
    }
    return locked;
}

} // namespace Detail

std::shared_ptr<DiContainer> DiContainer::Create()
{
    return OwningHandle(std::make_shared<DiContainer>(PrivateTag{}, nullptr));
}

std::shared_ptr<DiContainer> DiContainer::OwningHandle(std::shared_ptr<DiContainer> container)
{
    // The handle shares the container's address but has its own count: when the last copy goes,
    // the container is disposed (which also breaks the cycle of a service holding its container)
    // and the handle's own reference is dropped.
    DiContainer* raw = container.get();
    return std::shared_ptr<DiContainer>(raw, [container = std::move(container)](DiContainer*) mutable {
        RunLogged([&container] { container->Dispose(); }, "DiContainer::Dispose");
        container.reset();
    });
}

DiContainer::DiContainer(PrivateTag, std::shared_ptr<DiContainer> parent) : parent(std::move(parent)) {}

DiContainer::~DiContainer()
{
    RunLogged([this] { Dispose(); }, "DiContainer::Dispose");
}

std::shared_ptr<DiContainer> DiContainer::CreateSubContainer()
{
    CheckUsable();
    // The child owns its parent, while the parent keeps a weak reference to the child. That avoids
    // an ownership cycle and still lets the parent dispose a child that is alive.
    auto child = std::make_shared<DiContainer>(PrivateTag{}, shared_from_this());
    std::erase_if(children, [](const auto& weak) { return weak.expired(); });
    children.push_back(child);
    return OwningHandle(std::move(child));
}

void DiContainer::Start()
{
    CheckUsable();
    if (started) {
        throw InvalidOperationException("The container is started already");
    }
    // Set before anything is built, so a Start that throws partway cannot be run again.
    started = true;

    // Building an object may add or remove bindings, so the loop runs over a copy. Bindings added
    // meanwhile are not picked up by this loop.
    const auto snapshot = bindings;
    for (const auto& binding : snapshot) {
        if (binding->nonLazy) {
            Produce(binding);
        }
    }

    // Looks in this container's own contracts and not in the parents', whose services are
    // initialized by their own Start.
    auto found = contracts.find(TypeId<IInitializable>());
    if (found == contracts.end()) {
        return;
    }
    const auto refs = found->second;
    std::vector<std::shared_ptr<IInitializable>> initialized;
    for (const auto& ref : refs) {
        auto service = std::static_pointer_cast<IInitializable>(ProduceContract(ref));
        // Two bindings can yield the same object, for example two single ones of one class; it is
        // initialized once, at its first position.
        if (std::find(initialized.begin(), initialized.end(), service) != initialized.end()) {
            continue;
        }
        initialized.push_back(service);
        service->Initialize();
    }
}

void DiContainer::Dispose()
{
    // The disposing flag stops re-entry, as when a service disposes the container from its own
    // Dispose.
    if (disposed || disposing) {
        return;
    }
    disposing = true;

    // Children go first, newest first, while the parent services they may use are still intact.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if (auto child = it->lock()) {
            child->Dispose();
        }
    }

    auto found = contracts.find(TypeId<IDisposable>());
    if (found != contracts.end()) {
        const auto refs = found->second;
        std::vector<std::shared_ptr<void>> done;
        for (const auto& ref : refs) {
            // Asks for held objects instead of resolving, so disposal does not build a service
            // just to dispose it. Transient objects are in no slot and are therefore not reached
            // here.
            auto held = HeldInstance(ref);
            if (!held || std::find(done.begin(), done.end(), held) != done.end()) {
                continue;
            }
            done.push_back(held);
            RunLogged([&held] { static_cast<IDisposable*>(held.get())->Dispose(); }, "IDisposable::Dispose");
        }
    }

    // Until disposed is set here, CheckUsable passes, so the services above could still resolve
    // and add hooks. Taking the hooks now includes those late ones.
    auto hooks = std::move(disposeHooks);
    disposeHooks.clear();
    disposed = true;
    disposing = false;
    // The parent goes last: the hooks and the instances' destructors may still reach it.
    auto dyingParent = std::move(parent);
    {
        // Instances die with these locals, once the container's own state is consistent again, so a
        // destructor that looks at the container finds it disposed rather than half cleared.
        auto dyingBindings = std::move(bindings);
        // These locals die in reverse order: singles, then contracts with their cached views, then
        // bindings. An object is destroyed when its last holder among them, or outside, lets go.
        auto dyingContracts = std::move(contracts);
        auto dyingSingles = std::move(singles);
        bindings.clear();
        contracts.clear();
        singles.clear();
        children.clear();
    }
    // Last, the object model destroys the objects it made for this container; nothing here points
    // at their components any more.
    for (auto it = hooks.rbegin(); it != hooks.rend(); ++it) {
        RunLogged(*it, "a container dispose hook");
    }
}

void DiContainer::AddDisposeHook(std::function<void()> hook)
{
    CheckUsable();
    disposeHooks.push_back(std::move(hook));
}

std::shared_ptr<Detail::Binding> DiContainer::NewBinding(std::size_t concreteId, const std::string& concreteName)
{
    auto binding = std::make_shared<Detail::Binding>();
    binding->concreteId = concreteId;
    // Points at the caller's string, which must live as long as the binding.
    binding->concreteName = &concreteName;
    binding->objectOptions.componentTypeName = concreteName;
    bindings.push_back(binding);
    return binding;
}

void DiContainer::AddContract(const std::shared_ptr<Detail::Binding>& binding, std::size_t typeId,
                              const std::string& typeName, Detail::CastFunction cast)
{
    binding->contracts.push_back(Detail::Contract{typeId, &typeName, cast, true, nullptr});
    // Refers to the contract by index because a later AddContract may reallocate the vector and
    // leave a pointer dangling.
    contracts[typeId].push_back(ContractRef{binding, binding->contracts.size() - 1});
}

bool DiContainer::UnbindById(std::size_t typeId)
{
    CheckUsable();
    auto found = contracts.find(typeId);
    if (found == contracts.end()) {
        return false;
    }
    for (const auto& ref : found->second) {
        auto& contract = ref.binding->contracts[ref.index];
        // Refs copied by a running Start or ResolveAllById may still lead to this contract; the
        // cleared flag stops ProduceContract from caching a view for it again.
        contract.bound = false;
        contract.castCache.reset();
    }
    contracts.erase(found);
    // A binding stays while one of its contracts is bound: with IA and IB on it, unbinding IA
    // keeps it and unbinding IB as well removes it. An object in singles is kept even then, so a
    // new single binding of that class finds it.
    std::erase_if(bindings, [](const auto& binding) {
        return std::none_of(binding->contracts.begin(), binding->contracts.end(),
                            [](const auto& contract) { return contract.bound; });
    });
    return true;
}

bool DiContainer::HasBindingById(std::size_t typeId, bool localOnly) const
{
    for (const DiContainer* container = this; container; container = container->parent.get()) {
        auto found = container->contracts.find(typeId);
        if (found != container->contracts.end() && !found->second.empty()) {
            return true;
        }
        if (localOnly) {
            break;
        }
    }
    return false;
}

std::shared_ptr<void> DiContainer::ResolveById(std::size_t typeId, const std::string& typeName, bool optional)
{
    CheckUsable();
    // The nearest container with a binding wins, so a child's binding hides its parent's.
    // Ambiguity is judged within one container: one match here and one in the parent is not an
    // error.
    for (DiContainer* container = this; container; container = container->parent.get()) {
        auto found = container->contracts.find(typeId);
        if (found == container->contracts.end() || found->second.empty()) {
            continue;
        }
        if (found->second.size() > 1) {
            throw ResolveException("Unable to resolve '" + typeName + "': " + std::to_string(found->second.size()) +
                                   " bindings of it in one container match (use ResolveAll)" + WhileBuilding());
        }
        const ContractRef& ref = found->second.front();
        // Fast path for shared objects: a cached view needs neither Produce nor a cast.
        if (const auto& cached = ref.binding->contracts[ref.index].castCache) {
            return cached;
        }
        // Produced by the container that owns the binding, so dependencies resolve from there and
        // a child's overrides do not leak into a parent's object.
        return container->ProduceContract(ref);
    }
    if (optional) {
        return nullptr;
    }
    throw ResolveException("Unable to resolve '" + typeName + "': nothing binds it in this container or its parents" +
                           WhileBuilding());
}

void DiContainer::ResolveAllById(std::size_t typeId, std::vector<std::shared_ptr<void>>& out)
{
    CheckUsable();
    for (DiContainer* container = this; container; container = container->parent.get()) {
        auto found = container->contracts.find(typeId);
        if (found == container->contracts.end()) {
            continue;
        }
        // Copied because producing an object may change the contract list. Results come in binding
        // order, this container's before its parents'.
        const auto refs = found->second;
        for (const auto& ref : refs) {
            out.push_back(container->ProduceContract(ref));
        }
    }
}

// Takes the ref by value, since construction may add bindings and move the vector that the
// caller's ref lives in.
std::shared_ptr<void> DiContainer::ProduceContract(ContractRef ref)
{
    auto object = Produce(ref.binding);
    auto& contract = ref.binding->contracts[ref.index];
    auto view = contract.cast(object);
    // A view is cached just for objects kept in a slot; caching a transient one would hand out the
    // same object on each resolve.
    if (contract.bound && SlotFor(*ref.binding)) {
        contract.castCache = view;
    }
    return view;
}

// Picks where a binding's object is kept, or null when each request builds a new one. Single
// shares by concrete class: IA to C and IB to C, both single, give one C. Cached shares within one
// binding.
Detail::InstanceSlot* DiContainer::SlotFor(Detail::Binding& binding)
{
    using Detail::BindScope;
    using Detail::BindSource;
    switch (binding.source) {
    case BindSource::New:
    case BindSource::Factory:
        if (binding.scope == BindScope::Single) {
            return &singles[binding.concreteId];
        }
        return binding.scope == BindScope::Cached ? &binding.cached : nullptr;
    case BindSource::Instance:
        return &binding.cached;
    case BindSource::Method:
    case BindSource::Getter:
        break;
    }
    // A method or getter has no per-class sharing, so Single behaves like Cached here.
    return binding.scope == BindScope::Transient ? nullptr : &binding.cached;
}

std::shared_ptr<void> DiContainer::Produce(const std::shared_ptr<Detail::Binding>& bindingPtr)
{
    Detail::Binding& binding = *bindingPtr;
    const std::string& name = *binding.concreteName;
    Detail::InstanceSlot* slot = SlotFor(binding);
    if (slot && slot->instance) {
        return slot->instance;
    }
    // Reached when the object is requested again before it can be handed out. If A's constructor
    // needs B and B's needs A, the path is "A -> B" and the message ends in "A -> B -> A".
    // Transient bindings have no slot, so a counter on the binding does this job.
    if (slot ? slot->building : binding.transientBuilds > 0) {
        throw ResolveException("Circular dependency: " + Detail::BuildScope::Path() + " -> " + name);
    }
    if (!binding.construct) {
        throw ResolveException("'" + name + "' is bound with nothing to build it: add To<Impl>() or a From... source" +
                               WhileBuilding());
    }

    Detail::BuildScope scope(name);
    struct BuildingMark {
        Detail::InstanceSlot* slot;
        int& transientBuilds;
        BuildingMark(Detail::InstanceSlot* slot, int& transientBuilds) : slot(slot), transientBuilds(transientBuilds)
        {
            slot ? void(slot->building = true) : void(++transientBuilds);
        }
        // Runs on exceptions too, so a failed build does not make the next attempt look circular.
        ~BuildingMark() { slot ? void(slot->building = false) : void(--transientBuilds); }
    } mark(slot, binding.transientBuilds);

    // Construct and inject draw on the same arguments, so the check for unused ones has to wait
    // until both have run.
    InjectArguments args(binding.arguments);
    try {
        std::shared_ptr<void> object = binding.construct(*this, args, binding);
        if (!object) {
            throw ResolveException("The binding of '" + name + "' produced no object" + WhileBuilding());
        }
        if (slot) {
            // Held before Init runs, so objects may reach each other through their Init methods.
            slot->instance = object;
            // From here a request made during Init gets the held instance. A transient binding
            // keeps its count raised through Init and the hooks, so a cycle there still throws.
            slot->building = false;
        }
        if (binding.inject) {
            binding.inject(*this, args, object);
        }
        args.CheckAllUsed(name);
        for (auto& hook : binding.onInstantiated) {
            hook(*this, object);
        }
        return object;
    } catch (...) {
        // An object whose Init or hook threw must not stay in the slot, where Produce would return
        // it as finished.
        if (slot) {
            slot->instance.reset();
        }
        throw;
    }
}

// Looks without building: null means that nothing is held yet or that the binding is transient.
std::shared_ptr<void> DiContainer::HeldInstance(const ContractRef& ref)
{
    Detail::InstanceSlot* slot = SlotFor(*ref.binding);
    if (!slot || !slot->instance) {
        return nullptr;
    }
    return ref.binding->contracts[ref.index].cast(slot->instance);
}

void DiContainer::CheckUsable() const
{
    // Tests disposed and not disposing, which lets services resolve while they are being shut
    // down.
    if (disposed) {
        throw InvalidOperationException("The container is disposed");
    }
}

} // namespace Engine
