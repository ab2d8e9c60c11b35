#pragma once

#include "engine/core/Exceptions.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Scene;

// An object of a scene: a name, a tag, a layer (0-31, see LayerMask), an active flag,
// a Transform (its place in the hierarchy) and its components in the order they were
// added (the Transform first). Objects are owned by the engine; game code holds
// Handle<GameObject> across frames and ends them with Destroy.
class GameObject final : public Object {
public:
    // A new, active object with only a Transform (of type TTransform), under `parent` or
    // a root of the active scene. TTransform is Transform or a type derived from it.
    template <class TTransform = Transform>
    static GameObject& Create(std::string name = "GameObject", Transform* parent = nullptr);
    static GameObject& Create(std::string name, Transform* parent, const ComponentTypeInfo& transformType);

    ~GameObject() override;

    const std::string& Name() const { return name; }
    void SetName(std::string value) { name = std::move(value); }
    // "Untagged" unless set.
    const std::string& Tag() const { return tag; }
    void SetTag(std::string value) { tag = std::move(value); }
    bool CompareTag(std::string_view value) const { return tag == value; }
    int Layer() const { return layer; }
    // ArgumentOutOfRangeException outside 0-31.
    void SetLayer(int value);

    bool ActiveSelf() const { return activeSelf; }
    // Active itself and every ancestor active.
    bool ActiveInHierarchy() const { return activeInHierarchy; }
    // Runs Awake/OnEnable (or OnDisable) of the affected subtree before it returns.
    void SetActive(bool value);

    Transform& transform() const { return *transformPtr; }
    Scene& GetScene() const { return *scene; }

    // Adds a component; on an object active in the hierarchy its Awake and OnEnable run
    // before this returns. A second Transform can't be added.
    template <class T, class... Args> T& AddComponent(Args&&... args);
    // Adds a new component of a registered (or otherwise known) type.
    Component& AddComponent(const ComponentTypeInfo& type);
    Component& AddComponent(std::unique_ptr<Component> component);

    // The first component that is a T (a class or an interface it implements), or null.
    template <class T> T* GetComponent() const;
    template <class T> bool TryGetComponent(T*& out) const
    {
        out = GetComponent<T>();
        return out != nullptr;
    }
    template <class T> T& GetOrAddComponent();
    template <class T> std::vector<T*> GetComponents() const;
    // Searches this object, then its descendants depth first; objects inactive in the
    // hierarchy are skipped unless includeInactive. Destroyed objects are always skipped.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // Searches this object, then its ancestors.
    template <class T> T* GetComponentInParent(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInParent(bool includeInactive = false) const;

    int ComponentCount() const { return static_cast<int>(components.size()); }
    // Changes whenever a component is added to the object or removed from it, so a cache of
    // the object's components (the contact handlers of physics) knows when to look again.
    uint64_t ComponentsVersion() const { return componentsVersion; }
    // ArgumentOutOfRangeException outside [0, ComponentCount()).
    Component& GetComponentAt(int index) const;
    int GetComponentIndex(const Component& component) const;

    // The first active object with this name in the loaded scenes (hierarchy order), or
    // with a "/" a path from a root ("Canvas/ShowRoot/Popup"); null when there is none.
    static GameObject* Find(std::string_view nameOrPath);
    // The first active object with the tag, or null; all of them in hierarchy order.
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);
    template <class T> static T* FindObjectOfType(bool includeInactive = false);
    template <class T> static std::vector<T*> FindObjectsOfType(bool includeInactive = false);
    // Visits the objects of every loaded scene in hierarchy order (scenes in load order,
    // the kept-across-loads scene last); stops when `visit` returns false.
    static void ForEachObject(bool includeInactive, const std::function<bool(GameObject&)>& visit);

private:
    friend struct Detail::ObjectAccess;
    GameObject(std::string name, std::unique_ptr<Transform> transform);
    Component& Attach(std::unique_ptr<Component> component, const ComponentTypeInfo& type);
    // Visits this object and its descendants (pre-order) until `visit` returns false.
    bool Walk(bool includeInactive, const std::function<bool(const GameObject&)>& visit) const;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    bool activeSelf = true;
    bool activeInHierarchy = false;
    Scene* scene = nullptr;
    Transform* transformPtr = nullptr;
    std::vector<std::unique_ptr<Component>> components;
    uint64_t componentsVersion = 0;
};

template <class TTransform> GameObject& GameObject::Create(std::string name, Transform* parent)
{
    static_assert(std::is_base_of_v<Transform, TTransform>, "an object's transform derives from Transform");
    return Create(std::move(name), parent, ComponentTypeInfo::Of<TTransform>());
}

template <class T, class... Args> T& GameObject::AddComponent(Args&&... args)
{
    static_assert(std::is_base_of_v<Component, T>, "components derive from Engine::Component");
    static_assert(!std::is_base_of_v<Transform, T>, "an object has exactly one Transform");
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    Attach(std::move(component), ComponentTypeInfo::Of<T>());
    return ref;
}

template <class T> T* GameObject::GetComponent() const
{
    for (const auto& c : components) {
        if (c->IsDestroyed()) {
            continue;
        }
        if (auto* p = dynamic_cast<T*>(c.get())) {
            return p;
        }
    }
    return nullptr;
}

template <class T> T& GameObject::GetOrAddComponent()
{
    if (T* existing = GetComponent<T>()) {
        return *existing;
    }
    return AddComponent<T>();
}

template <class T> std::vector<T*> GameObject::GetComponents() const
{
    std::vector<T*> result;
    for (const auto& c : components) {
        if (c->IsDestroyed()) {
            continue;
        }
        if (auto* p = dynamic_cast<T*>(c.get())) {
            result.push_back(p);
        }
    }
    return result;
}

template <class T> T* GameObject::GetComponentInChildren(bool includeInactive) const
{
    T* found = nullptr;
    Walk(includeInactive, [&](const GameObject& o) {
        found = o.GetComponent<T>();
        return found == nullptr;
    });
    return found;
}

template <class T> std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const
{
    std::vector<T*> result;
    Walk(includeInactive, [&](const GameObject& o) {
        for (T* c : o.GetComponents<T>()) {
            result.push_back(c);
        }
        return true;
    });
    return result;
}

template <class T> T* GameObject::GetComponentInParent(bool includeInactive) const
{
    for (const Transform* t = transformPtr; t != nullptr; t = t->Parent()) {
        const GameObject& o = t->gameObject();
        if (o.IsDestroyed() || (!includeInactive && !o.ActiveInHierarchy())) {
            continue;
        }
        if (T* c = o.GetComponent<T>()) {
            return c;
        }
    }
    return nullptr;
}

template <class T> std::vector<T*> GameObject::GetComponentsInParent(bool includeInactive) const
{
    std::vector<T*> result;
    for (const Transform* t = transformPtr; t != nullptr; t = t->Parent()) {
        const GameObject& o = t->gameObject();
        if (o.IsDestroyed() || (!includeInactive && !o.ActiveInHierarchy())) {
            continue;
        }
        for (T* c : o.GetComponents<T>()) {
            result.push_back(c);
        }
    }
    return result;
}

template <class T> T* GameObject::FindObjectOfType(bool includeInactive)
{
    T* found = nullptr;
    ForEachObject(includeInactive, [&](GameObject& o) {
        found = o.GetComponent<T>();
        return found == nullptr;
    });
    return found;
}

template <class T> std::vector<T*> GameObject::FindObjectsOfType(bool includeInactive)
{
    std::vector<T*> result;
    ForEachObject(includeInactive, [&](GameObject& o) {
        for (T* c : o.GetComponents<T>()) {
            result.push_back(c);
        }
        return true;
    });
    return result;
}

template <class T> T* Component::GetComponent() const
{
    return owner->GetComponent<T>();
}

template <class T> std::vector<T*> Component::GetComponents() const
{
    return owner->GetComponents<T>();
}

template <class T> T* Component::GetComponentInChildren(bool includeInactive) const
{
    return owner->GetComponentInChildren<T>(includeInactive);
}

template <class T> T* Component::GetComponentInParent(bool includeInactive) const
{
    return owner->GetComponentInParent<T>(includeInactive);
}

} // namespace Engine
