#pragma once

#include "engine/scene/ComponentTypeInfo.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Object.h"

#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Engine {

class GameObject;
class Transform;
// Defined in engine/scene/ComponentInjector.h, which a component with an injected Init includes.
template <class T> struct ComponentInjector;

// Base of every component. A component lives on one game object and gets the lifecycle
// callbacks below, all on the main thread:
//   Awake      once, when its object is first active in the hierarchy (even if disabled)
//   OnEnable   each time it becomes enabled on an object active in the hierarchy
//   Start      once, before its first FixedUpdate/Update/LateUpdate after the first enable
//   FixedUpdate, Update, LateUpdate   per physics step / per frame while enabled and active
//   OnDisable  each time it stops being enabled and active (also before destruction)
//   OnDestroy  once, when destroyed, if Awake ran
// Activation is synchronous: SetActive(true), AddComponent or Instantiate have run the
// Awake and OnEnable of the whole subtree before they return, including activations
// started from inside those callbacks. An exception thrown by a callback is logged and
// the engine goes on with the next one.
//
// Override the hooks as public members; a type that overrides FixedUpdate, Update or
// LateUpdate joins that per-frame list, the others cost nothing per frame.
//
// Dependencies come through an injected Init (`using InjectInit = Engine::Inject<A, B>;` and
// `void Init(std::shared_ptr<A>, std::shared_ptr<B>)`, see engine/di/Inject.h); such a
// component's header includes engine/scene/ComponentInjector.h. Scene components are
// injected before their Awake; components made later (templates spawned by game code) are
// injected when the code that made them says so (SceneContext::InjectGameObject).
class Component : public Object {
public:
    ~Component() override;

    GameObject& gameObject() const { return *owner; }
    Transform& transform() const;
    const std::string& Name() const;
    const std::string& Tag() const;
    bool CompareTag(std::string_view tag) const;

    // Behaviour switch; a Transform is always enabled.
    bool Enabled() const { return enabled; }
    void SetEnabled(bool value);
    // Enabled, and its object active in the hierarchy.
    bool IsActiveAndEnabled() const;

    const ComponentTypeInfo& TypeInfo() const { return *typeInfo; }

    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent(bool includeInactive = false) const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

protected:
    Component() = default;
    // A copy is a new, detached component with the same settings (clones, templates).
    Component(const Component& other) noexcept : Object(other), enabled(other.enabled) {}

private:
    friend struct Detail::ObjectAccess;
    GameObject* owner = nullptr;
    const ComponentTypeInfo* typeInfo = nullptr;
    bool enabled = true;
    bool awoken = false;
    bool enableDelivered = false;
    bool started = false;
    bool startQueued = false;
    int listIndex[3] = {-1, -1, -1};
};

namespace Detail {
template <class T> constexpr uint8_t DetectHooks()
{
    uint8_t hooks = HookNone;
    // A hook that T does not override is named through Component; one that T overrides
    // (or hides behind private access) is not, and counts as overridden.
    if constexpr (requires { &T::FixedUpdate; }) {
        if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) {
            hooks |= HookFixedUpdate;
        }
    } else {
        hooks |= HookFixedUpdate;
    }
    if constexpr (requires { &T::Update; }) {
        if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) {
            hooks |= HookUpdate;
        }
    } else {
        hooks |= HookUpdate;
    }
    if constexpr (requires { &T::Start; }) {
        if constexpr (!std::is_same_v<decltype(&T::Start), void (Component::*)()>) {
            hooks |= HookStart;
        }
    } else {
        hooks |= HookStart;
    }
    if constexpr (requires { &T::LateUpdate; }) {
        if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) {
            hooks |= HookLateUpdate;
        }
    } else {
        hooks |= HookLateUpdate;
    }
    return hooks;
}

std::string DemangleName(const char* mangled);
inline std::string DemangledTypeName(const std::type_info& type)
{
    return DemangleName(type.name());
}
ComponentTypeInfo& RegisterTypeInfo(std::unique_ptr<ComponentTypeInfo> info);
} // namespace Detail

template <class T> ComponentTypeInfo& MakeComponentTypeInfo()
{
    auto info = std::make_unique<ComponentTypeInfo>(std::type_index(typeid(T)), Detail::DemangledTypeName(typeid(T)));
    info->hooks = Detail::DetectHooks<T>();
    info->isTransform = std::is_base_of_v<Transform, T>;
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
        info->factory = [] { return std::unique_ptr<Component>(new T()); };
    }
    if constexpr (requires { typename T::InjectInit; }) {
        // A compile error here ("incomplete type ComponentInjector") means the component's
        // header should include "engine/scene/ComponentInjector.h".
        info->injector = &ComponentInjector<T>::Inject;
    }
    if constexpr (std::is_copy_constructible_v<T> && !std::is_abstract_v<T>) {
        info->cloner = [](const Component& c) { return std::unique_ptr<Component>(new T(static_cast<const T&>(c))); };
    }
    return Detail::RegisterTypeInfo(std::move(info));
}

template <class T> ComponentTypeInfo& ComponentTypeInfo::Of()
{
    static_assert(std::is_base_of_v<Component, T>, "components derive from Engine::Component");
    static ComponentTypeInfo& info = MakeComponentTypeInfo<T>();
    return info;
}

} // namespace Engine

// The forwarding templates above are defined with GameObject.
#include "engine/scene/Transform.h"
