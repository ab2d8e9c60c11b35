#pragma once

#include "engine/di/InjectArguments.h"
#include "engine/di/ObjectModelSource.h"

#include <any>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class DiContainer;

namespace Detail {

enum class BindScope { Transient, Cached, Single };

// Where a binding's object comes from. New and Factory make a fresh object of the concrete class
// (so the single scope can share it across bindings); the others hand out an object made elsewhere.
enum class BindSource { New, Factory, Instance, Method, Getter };

struct Binding;

// Every instance a binding produces is held as a pointer to its concrete class, erased to void.
using ConstructFunction = std::function<std::shared_ptr<void>(DiContainer&, InjectArguments&, const Binding&)>;
using InjectFunction = std::function<void(DiContainer&, InjectArguments&, const std::shared_ptr<void>&)>;
using HookFunction = std::function<void(DiContainer&, const std::shared_ptr<void>&)>;
// Concrete class pointer (as void) to contract pointer (as void).
using CastFunction = std::shared_ptr<void> (*)(const std::shared_ptr<void>&);

template <class Concrete, class Contract> std::shared_ptr<void> UpcastTo(const std::shared_ptr<void>& concrete)
{
    std::shared_ptr<Contract> contract = std::static_pointer_cast<Concrete>(concrete);
    return contract;
}

struct Contract {
    std::size_t typeId;
    const std::string* typeName;
    CastFunction cast;
    bool bound = true;
    // The contract's view of the held instance, kept once the binding holds one.
    std::shared_ptr<void> castCache;
};

// An instance held for a scope (one per binding for cached, one per concrete class for single).
struct InstanceSlot {
    std::shared_ptr<void> instance;
    bool building = false;
};

// One binding statement: Bind<T>(), BindInterfacesTo<C>(), BindFactory<...>() and the calls after it.
struct Binding {
    std::vector<Contract> contracts;
    std::size_t concreteId = 0;
    const std::string* concreteName = nullptr;
    BindScope scope = BindScope::Transient;
    BindSource source = BindSource::New;
    bool nonLazy = false;
    ConstructFunction construct;
    InjectFunction inject;
    std::vector<HookFunction> onInstantiated;
    std::vector<std::any> arguments;
    ObjectModelOptions objectOptions;
    InstanceSlot cached;
    int transientBuilds = 0;
};

} // namespace Detail
} // namespace Engine
