/*
 * Creates game objects, attaches components to them and searches the loaded scenes. Both
 * AddComponent overloads shown here settle the type record first and then hand over to Attach,
 * which gives the component its owner, type and id before activating it. The searches rest on
 * Walk, a depth-first visit in which a parent comes before its children and a false result stops
 * everything. Find, FindWithTag and FindGameObjectsWithTag return only objects active in the
 * hierarchy.
 */
#include "engine/scene/GameObject.h"

#include "engine/core/Exceptions.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneRuntime.h"

#include <algorithm>

namespace Engine {

namespace Detail {
std::vector<Scene*> LoadedScenesInOrder();
const ComponentTypeInfo* FindTypeInfo(std::type_index type);
} // namespace Detail

GameObject::GameObject(std::string name, std::unique_ptr<Transform>) : name(std::move(name)) {}

GameObject::~GameObject() = default;

GameObject& GameObject::Create(std::string name, Transform* parent, const ComponentTypeInfo& transformType)
{
    if (!transformType.IsTransform() || !transformType.CanCreate()) {
        throw ArgumentException("\"" + transformType.Name() + "\" is not a transform type an object can be made with");
    }
    std::unique_ptr<Component> made = transformType.Create();
    // The IsTransform check above is what makes this static_cast valid. Ownership passes directly
    // from one unique_ptr to the other.
    std::unique_ptr<Transform> transform(static_cast<Transform*>(made.release()));
    // The type is recorded here because a transform doesn't go through Attach, which does this for
    // other components.
    Detail::ObjectAccess::TypeOf(*transform) = &transformType;
    return Detail::ObjectAccess::NewObject(std::move(name), std::move(transform), parent, nullptr, true);
}

void GameObject::SetLayer(int value)
{
    if (value < 0 || value > 31) {
        throw ArgumentOutOfRangeException("layer", "a layer is 0 to 31, not " + std::to_string(value));
    }
    // Setting the same layer again sends no notification. A real change is stored first, so
    // whoever is notified reads the new value.
    if (layer == value) {
        return;
    }
    layer = value;
    transformPtr->NotifyLayerChanged();
}

void GameObject::SetActive(bool value)
{
    // Does nothing on a destroyed object or when the flag already has this value. Otherwise the
    // flag changes before the refresh, which has to work from the new state.
    if (IsDestroyed() || activeSelf == value) {
        return;
    }
    activeSelf = value;
    Detail::ObjectAccess::RefreshActivation(*this);
}

Component& GameObject::AddComponent(const ComponentTypeInfo& type)
{
    // Checked before Create, so no component is constructed just to be thrown away.
    if (type.IsTransform()) {
        throw InvalidOperationException("\"" + name + "\" already has its Transform");
    }
    return Attach(type.Create(), type);
}

Component& GameObject::AddComponent(std::unique_ptr<Component> component)
{
    if (!component) {
        throw ArgumentNullException("component");
    }
    // typeid on the dereferenced pointer gives the dynamic type, so a derived component passed as
    // a Component is matched to its own record. The lookup creates nothing: the type must already
    // have a record.
    const ComponentTypeInfo* type = Detail::FindTypeInfo(std::type_index(typeid(*component)));
    if (type == nullptr) {
        throw ArgumentException("The component type " + Detail::DemangledTypeName(typeid(*component)) +
                                " is unknown to the engine; add it with AddComponent<T>()");
    }
    if (type->IsTransform()) {
        throw InvalidOperationException("\"" + name + "\" already has its Transform");
    }
    return Attach(std::move(component), *type);
}

Component& GameObject::Attach(std::unique_ptr<Component> component, const ComponentTypeInfo& type)
{
    if (IsDestroyed()) {
        throw InvalidOperationException("Can't add a " + type.Name() + " to the destroyed object \"" + name + "\"");
    }
    // A component that already has an id has been attached before, and one whose destruction has
    // run can't be used again.
    if (Detail::ObjectAccess::DestructionRan(*component) || !component->Id().IsNone()) {
        throw InvalidOperationException("A component can be added to one object only");
    }
    // Taken before the move below, which leaves `component` empty.
    Component& ref = *component;
    Detail::ObjectAccess::SetOwner(ref, this);
    Detail::ObjectAccess::TypeOf(ref) = &type;
    Detail::ObjectAccess::Allocate(ref);
    components.push_back(std::move(component));
    // The number comes from a counter shared by the whole runtime, so it differs from any version
    // this object had before.
    componentsVersion = ++Detail::SceneRuntime::Get().componentsCounter;
    // On an inactive object the component is only stored. The refresh comes last, when the
    // component is already in the list with owner, type and id set, so code it runs can find it
    // there.
    if (activeInHierarchy) {
        Detail::BusyScope busy;
        Detail::ObjectAccess::RefreshComponent(ref);
    }
    return ref;
}

Component& GameObject::GetComponentAt(int index) const
{
    if (index < 0 || index >= ComponentCount()) {
        throw ArgumentOutOfRangeException("index", "component index " + std::to_string(index) + " of \"" + name +
                                                       "\" with " + std::to_string(ComponentCount()) + " components");
    }
    return *components[index];
}

// Compares addresses, not types or contents, so two components of one type have different indices.
// The result is -1 for a component of another object, a value GetComponentAt rejects.
int GameObject::GetComponentIndex(const Component& component) const
{
    for (size_t i = 0; i < components.size(); ++i) {
        if (components[i].get() == &component) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// True means go on and false means stop. A destroyed or skipped object therefore returns true, so
// that its siblings are still visited.
bool GameObject::Walk(bool includeInactive, const std::function<bool(const GameObject&)>& visit) const
{
    if (IsDestroyed()) {
        return true;
    }
    if (!includeInactive && !activeInHierarchy) {
        return true; // its whole subtree is inactive too
    }
    if (!visit(*this)) {
        return false;
    }
    const auto& children = transformPtr->Children();
    // Goes by index and reads the size anew each round, so no iterator is held while `visit` runs.
    for (size_t i = 0; i < children.size(); ++i) {
        if (!children[i]->gameObject().Walk(includeInactive, visit)) {
            return false;
        }
    }
    return true;
}

void GameObject::ForEachObject(bool includeInactive, const std::function<bool(GameObject&)>& visit)
{
    for (Scene* scene : Detail::LoadedScenesInOrder()) {
        // Works on a copy of the root list, so `visit` may add or remove roots without upsetting
        // the loop. The transforms in the copy must still stay alive until their turn.
        auto roots = Detail::ObjectAccess::Roots(*scene);
        for (Transform* root : roots) {
            // Walk is const and hands out const objects. The cast gives back the write access that
            // the non-const roots allow anyway.
            bool goOn = root->gameObject().Walk(includeInactive,
                                                [&](const GameObject& o) { return visit(const_cast<GameObject&>(o)); });
            if (!goOn) {
                return;
            }
        }
    }
}

GameObject* GameObject::Find(std::string_view nameOrPath)
{
    // A slash makes it a path from a root: "/Board/Row/Cell" gives the root name "Board" and the
    // rest "Row/Cell". "/Board" leaves the rest empty and means the root itself, whereas plain
    // "Board" is searched at every depth.
    if (nameOrPath.find('/') != std::string_view::npos) {
        std::string_view path = nameOrPath;
        if (!path.empty() && path.front() == '/') {
            path.remove_prefix(1);
        }
        size_t slash = path.find('/');
        std::string_view rootName = path.substr(0, slash);
        std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        for (Scene* scene : Detail::LoadedScenesInOrder()) {
            for (Transform* root : Detail::ObjectAccess::Roots(*scene)) {
                GameObject& r = root->gameObject();
                if (r.IsDestroyed() || r.Name() != rootName) {
                    continue;
                }
                // Several roots may share a name, so when one lacks the path, or the object there
                // is inactive, the search goes on with the next.
                Transform* t = rest.empty() ? root : root->Find(rest);
                if (t != nullptr && t->gameObject().ActiveInHierarchy()) {
                    return &t->gameObject();
                }
            }
        }
        return nullptr;
    }
    GameObject* found = nullptr;
    // The first match wins, in scene order and parent before child. Returning false ends the walk
    // through all scenes.
    ForEachObject(false, [&](GameObject& o) {
        if (o.Name() == nameOrPath) {
            found = &o;
            return false;
        }
        return true;
    });
    return found;
}

GameObject* GameObject::FindWithTag(std::string_view tag)
{
    GameObject* found = nullptr;
    ForEachObject(false, [&](GameObject& o) {
        if (o.CompareTag(tag)) {
            found = &o;
            return false;
        }
        return true;
    });
    return found;
}

// The callback returns true even after a match, so every active object is seen. With no match the
// vector is empty. The pointers don't own the objects.
std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag)
{
    std::vector<GameObject*> result;
    ForEachObject(false, [&](GameObject& o) {
        if (o.CompareTag(tag)) {
            result.push_back(&o);
        }
        return true;
    });
    return result;
}

} // namespace Engine
