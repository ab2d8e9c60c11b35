#pragma once

// Engine-internal: the bookkeeping behind objects, components and scenes. Not for game code.

#include "engine/async/FrameLoop.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

#include <memory>
#include <vector>

namespace Engine::Detail {

// Everything that touches the private state of objects lives here.
struct ObjectAccess {
    // --- identity
    static void Allocate(Object& object);
    static void Retire(Object& object);

    // --- objects
    static GameObject& NewObject(std::string name, std::unique_ptr<Transform> transform, Transform* parent,
                                 Scene* scene, bool activeSelf);
    static void SetActiveInHierarchy(GameObject& object, bool value) { object.activeInHierarchy = value; }
    static Component& Attach(GameObject& object, std::unique_ptr<Component> c, const ComponentTypeInfo& type)
    {
        return object.Attach(std::move(c), type);
    }
    static bool DestructionRan(const Object& o) { return o.destructionRan; }
    // Recomputes activeInHierarchy below `root` and delivers the callbacks.
    static void RefreshActivation(GameObject& root);
    static void RefreshComponent(Component& component);
    static void SetScene(GameObject& object, Scene* scene);
    // Moves a subtree to another scene; leaving a scene that is still being built wakes it.
    static void MoveToScene(GameObject& root, Scene* scene);
    static std::vector<Transform*>& SiblingsOf(Transform& t);
    static void RemoveFromSiblings(Transform& t);
    static Scene* SceneOf(const GameObject& o) { return o.scene; }
    static std::vector<Transform*>& Roots(Scene& scene) { return scene.roots; }
    static void SetLoaded(Scene& scene, bool loaded) { scene.loaded = loaded; }
    static void SetSuspended(Scene& scene, bool suspended) { scene.suspended = suspended; }
    // Delivers the callbacks held back while the scene was suspended, in hierarchy order.
    static void WakeScene(Scene& scene);

    // --- destruction
    static void RequestDestroy(Object& object);
    static void DestroyNow(Object& object);
    static void MarkSubtree(GameObject& root);
    static void RunDeferred();
    static void Dequeue(Object& o);
    static void FreeSlot(Object& o);
    static void FreeTree(GameObject* go);
    static void Flush();

    // --- per-frame lists
    static void AddToLists(Component& c);
    static void RemoveFromLists(Component& c);
    static void QueueStart(Component& c);
    static void RunStarts();
    static void Dispatch(int list);

    static const ComponentTypeInfo*& TypeOf(Component& c) { return c.typeInfo; }
    static void SetOwner(Component& c, GameObject* owner) { c.owner = owner; }
    static std::vector<std::unique_ptr<Component>>& ComponentsOf(GameObject& o) { return o.components; }
    static std::vector<Transform*>& ChildrenOf(Transform& t) { return t.children; }
};

// Counts engine callbacks on the stack; memory of destroyed objects is released only
// when it drops to zero, so no pointer of a running callback ever dangles.
class BusyScope {
public:
    BusyScope();
    ~BusyScope();
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;
};

class SceneRuntime {
public:
    static SceneRuntime& Get();

    std::vector<uint32_t> freeSlots;
    int busy = 0;
    bool freeing = false;
    uint64_t stampCounter = 0;
    // Grows whenever an object or component is destroyed (marked); a system that mirrors
    // objects compares it to know whether anything it holds may have gone.
    uint64_t retireCounter = 0;
    // Source of GameObject::ComponentsVersion values.
    uint64_t componentsCounter = 0;

    std::vector<Component*> lists[3];
    bool listDirty[3] = {};
    int walking[3] = {};
    std::vector<Handle<Component>> startQueue;
    std::vector<Object*> destroyQueue;

    // Released when nothing is busy.
    std::vector<GameObject*> objectsToFree;
    std::vector<Component*> componentsToRemove;
    std::vector<std::unique_ptr<Scene>> scenesToFree;

    void FlushFrees();

private:
    SceneRuntime();
    std::vector<FrameLoop::Registration> registrations;
};

} // namespace Engine::Detail
