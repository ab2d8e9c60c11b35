/*
 * Drives objects and components from creation through activation and per-frame callbacks to
 * release. Destruction has three steps: marking ends handles and takes components off the frame
 * lists, DestroyNow runs OnDisable and OnDestroy, and Flush frees the memory. Flush waits until
 * the outermost BusyScope closes, so raw pointers stay valid while callbacks run. Per-component
 * flags record what was already delivered, which lets nested calls from callbacks repeat a step
 * without delivering it twice. The frame loop starts new components before each update phase and
 * runs deferred destruction at the end of the frame.
 */
#include "engine/scene/SceneRuntime.h"

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"

#include <algorithm>

namespace Engine {

namespace Detail {

namespace {
// The scope keeps the component's memory until the callback returns, even if it destroys itself.
// Exceptions end here, so one failing component can't keep the others from their callbacks.
void Invoke(Component& c, void (Component::*hook)())
{
    BusyScope busy;
    try {
        (c.*hook)();
    } catch (const std::exception& e) {
        Log::Exception(e);
    } catch (...) {
        Log::Error("A component callback threw a value that is not an exception");
    }
}

// Parents come before their children, siblings in order. Callers walk this snapshot, so callbacks
// may change the hierarchy meanwhile.
void CollectSubtree(GameObject& root, std::vector<GameObject*>& out)
{
    out.push_back(&root);
    for (Transform* child : root.transform().Children()) {
        CollectSubtree(child->gameObject(), out);
    }
}

} // namespace

// --- identity

void ObjectAccess::Allocate(Object& object)
{
    // Get() has to come first: the runtime's constructor reserves slot 0 before any index is
    // handed out.
    auto& rt = SceneRuntime::Get();
    auto& gens = objectGenerations;
    uint32_t index;
    if (!rt.freeSlots.empty()) {
        index = rt.freeSlots.back();
        rt.freeSlots.pop_back();
    } else {
        index = static_cast<uint32_t>(gens.size());
        gens.push_back(1);
    }
    // A reused slot carries the generation Retire raised. If slot 5 was given out as {5, 1} and
    // retired, its next user gets {5, 2}, and the old id no longer matches.
    object.id = {index, gens[index]};
}

void ObjectAccess::Retire(Object& object)
{
    // Makes repeated calls harmless: the generation goes up once per object, however many paths
    // retire it.
    if (object.destroyed) {
        return;
    }
    object.destroyed = true;
    ++SceneRuntime::Get().retireCounter;
    if (!object.id.IsNone()) {
        uint32_t& gen = objectGenerations[object.id.index];
        // Generation 0 belongs to the reserved slot, so a counter that overflows to 0 goes on at
        // 1.
        if (++gen == 0) {
            gen = 1;
        }
    }
    // Ends every token handed out; later calls to Token() give an ended one.
    object.lifetime.reset();
}

// --- objects

GameObject& ObjectAccess::NewObject(std::string name, std::unique_ptr<Transform> transform, Transform* parent,
                                    Scene* scene, bool activeSelf)
{
    // A parent that is marked but whose callbacks haven't finished is still accepted; DestroyNow
    // picks up the newcomer in its next round.
    if (parent != nullptr && parent->gameObject().destructionRan) {
        throw InvalidOperationException("Can't create an object under the destroyed object \"" +
                                        parent->gameObject().Name() + "\"");
    }
    auto* go = new GameObject(std::move(name), nullptr);
    Allocate(*go);
    go->activeSelf = activeSelf;
    // The parent's scene wins over the `scene` argument; the active scene is used when neither is
    // given.
    Scene* s =
        parent != nullptr ? parent->gameObject().scene : (scene != nullptr ? scene : &SceneManager::GetActiveScene());
    go->scene = s;

    Transform* t = transform.get();
    t->owner = go;
    if (t->typeInfo == nullptr) {
        t->typeInfo = &ComponentTypeInfo::Of<Transform>();
    }
    Allocate(*t);
    // Transforms get no callbacks, so their flags are set directly here instead of through
    // RefreshComponent.
    t->started = true;
    go->transformPtr = t;
    go->components.reserve(2);
    // The object owns its Transform as its first component; transformPtr is a plain pointer to it.
    go->components.push_back(std::move(transform));
    t->parent = parent;
    if (parent != nullptr) {
        parent->children.push_back(t);
    } else {
        s->roots.push_back(t);
    }
    go->activeInHierarchy = activeSelf && (parent == nullptr || parent->gameObject().activeInHierarchy);
    if (go->activeInHierarchy) {
        t->awoken = true;
        t->enableDelivered = true;
    }
    return *go;
}

namespace {
// Stops where the value doesn't change, since everything below depends on it. Under a child that
// is itself switched off, toggling the parent leaves false as false, and that branch is skipped.
void Recompute(GameObject& o, bool parentActive, std::vector<GameObject*>& changed)
{
    bool now = parentActive && o.ActiveSelf();
    if (now == o.ActiveInHierarchy()) {
        return;
    }
    ObjectAccess::SetActiveInHierarchy(o, now);
    changed.push_back(&o);
    for (Transform* child : o.transform().Children()) {
        Recompute(child->gameObject(), now, changed);
    }
}
} // namespace

void ObjectAccess::RefreshActivation(GameObject& root)
{
    Transform* parent = root.transformPtr->parent;
    bool parentActive = parent == nullptr || parent->gameObject().activeInHierarchy;
    std::vector<GameObject*> changed;
    changed.reserve(8);
    // All flags are updated before the first callback runs, so callbacks see the hierarchy in its
    // new state.
    Recompute(root, parentActive, changed);
    if (changed.empty()) {
        return;
    }
    BusyScope busy;
    for (GameObject* o : changed) {
        if (o->IsDestroyed()) {
            continue;
        }
        // Callbacks may add components; the index loop sees them (they were handled when added).
        for (size_t i = 0; i < o->components.size(); ++i) {
            RefreshComponent(*o->components[i]);
        }
    }
}

// Compares the state the component should have with what was delivered, and sends the missing
// callbacks; a call with nothing to do is harmless. The caller must hold a BusyScope, because the
// component is read again after Awake returns.
void ObjectAccess::RefreshComponent(Component& c)
{
    if (c.destroyed || c.owner == nullptr) {
        return;
    }
    GameObject& o = *c.owner;
    if (o.scene->suspended) {
        return; // delivered when the scene wakes
    }
    if (c.typeInfo->IsTransform()) {
        c.awoken = c.awoken || o.activeInHierarchy;
        c.enableDelivered = o.activeInHierarchy;
        return;
    }
    // Awake depends on the object alone: a disabled component on an active object gets Awake but
    // no OnEnable.
    if (o.activeInHierarchy && !c.awoken) {
        c.awoken = true;
        Invoke(c, &Component::Awake);
        if (c.destroyed) {
            return;
        }
    }
    // Worked out after Awake, so an Awake that disables its component or deactivates the object
    // also suppresses OnEnable.
    bool want = o.activeInHierarchy && c.enabled;
    if (want && !c.enableDelivered) {
        // Flag, lists and start queue are set before OnEnable runs. A nested call that turns the
        // component off then finds the flag and sends the matching OnDisable.
        c.enableDelivered = true;
        AddToLists(c);
        QueueStart(c);
        Invoke(c, &Component::OnEnable);
    } else if (!want && c.enableDelivered) {
        c.enableDelivered = false;
        RemoveFromLists(c);
        Invoke(c, &Component::OnDisable);
    }
}

void ObjectAccess::WakeScene(Scene& scene)
{
    // Cleared first, because RefreshComponent delivers nothing while the scene is suspended.
    scene.suspended = false;
    std::vector<GameObject*> all;
    for (Transform* root : scene.roots) {
        CollectSubtree(root->gameObject(), all);
    }
    // Handles instead of pointers: an object destroyed by an earlier callback resolves to null and
    // is skipped.
    std::vector<Handle<GameObject>> handles(all.begin(), all.end());
    BusyScope busy;
    for (auto& h : handles) {
        GameObject* o = h.Get();
        if (o == nullptr || o->scene != &scene) {
            continue;
        }
        for (size_t i = 0; i < o->components.size(); ++i) {
            RefreshComponent(*o->components[i]);
        }
    }
}

void ObjectAccess::MoveToScene(GameObject& root, Scene* scene)
{
    Scene* previous = root.scene;
    if (previous == scene) {
        return;
    }
    // The scene changes before the refresh, since RefreshComponent looks at the object's current
    // scene.
    SetScene(root, scene);
    // Callbacks held back by the old scene are delivered now, because waking that scene no longer
    // reaches this subtree.
    if (previous->suspended && !scene->suspended) {
        std::vector<GameObject*> all;
        CollectSubtree(root, all);
        std::vector<Handle<GameObject>> handles(all.begin(), all.end());
        BusyScope busy;
        for (auto& h : handles) {
            if (GameObject* o = h.Get()) {
                for (size_t i = 0; i < o->components.size(); ++i) {
                    RefreshComponent(*o->components[i]);
                }
            }
        }
    }
}

void ObjectAccess::SetScene(GameObject& object, Scene* scene)
{
    object.scene = scene;
    for (Transform* child : object.transform().children) {
        SetScene(child->gameObject(), scene);
    }
}

// The list follows from the current parent and scene, so take a Transform out of it before
// changing either.
std::vector<Transform*>& ObjectAccess::SiblingsOf(Transform& t)
{
    return t.parent != nullptr ? t.parent->children : t.owner->scene->roots;
}

void ObjectAccess::RemoveFromSiblings(Transform& t)
{
    auto& siblings = SiblingsOf(t);
    auto it = std::find(siblings.begin(), siblings.end(), &t);
    if (it != siblings.end()) {
        siblings.erase(it);
    }
}

// --- destruction

namespace {
// Leaves enableDelivered set, so DestroyNow still knows that an OnDisable is due.
void MarkComponent(Component& c)
{
    ObjectAccess::Retire(c);
    ObjectAccess::RemoveFromLists(c);
}
} // namespace

// Descends even when the root is already marked, to catch children and components added since the
// last call.
void ObjectAccess::MarkSubtree(GameObject& root)
{
    Retire(root);
    for (auto& c : root.components) {
        if (!c->destroyed) {
            MarkComponent(*c);
        }
    }
    for (Transform* child : root.transformPtr->children) {
        MarkSubtree(child->gameObject());
    }
}

// Marks at once but leaves the callbacks to RunDeferred. Handles end immediately, while OnDisable
// and OnDestroy follow at the end of the frame. Only the given object is queued; DestroyNow walks
// down to its descendants.
void ObjectAccess::RequestDestroy(Object& object)
{
    if (object.destroyed) {
        return;
    }
    if (auto* go = dynamic_cast<GameObject*>(&object)) {
        MarkSubtree(*go);
    } else if (auto* c = dynamic_cast<Component*>(&object)) {
        if (c->typeInfo != nullptr && c->typeInfo->IsTransform()) {
            throw InvalidOperationException("A Transform can't be destroyed; destroy its game object instead");
        }
        if (c->owner == nullptr) {
            throw InvalidOperationException("Only components on an object can be destroyed");
        }
        MarkComponent(*c);
    } else {
        throw InvalidOperationException("Scenes are unloaded through the SceneManager, not destroyed");
    }
    object.queuedForDestroy = true;
    SceneRuntime::Get().destroyQueue.push_back(&object);
}

namespace {
// True when something below was added after the last MarkSubtree, which means DestroyNow needs
// another round.
bool HasUnprocessed(GameObject& root)
{
    if (!root.IsDestroyed()) {
        return true;
    }
    for (int i = 0; i < root.ComponentCount(); ++i) {
        if (!root.GetComponentAt(i).IsDestroyed()) {
            return true;
        }
    }
    for (Transform* child : root.transform().Children()) {
        if (HasUnprocessed(child->gameObject())) {
            return true;
        }
    }
    return false;
}
} // namespace

void ObjectAccess::DestroyNow(Object& object)
{
    if (object.destructionRan) {
        return;
    }
    auto& rt = SceneRuntime::Get();
    BusyScope busy;
    if (auto* go = dynamic_cast<GameObject*>(&object)) {
        // Callbacks may add objects or components under the dying subtree; they go with it.
        do {
            MarkSubtree(*go);
            std::vector<GameObject*> all;
            CollectSubtree(*go, all);
            // The whole subtree gets its OnDisable before the first OnDestroy, so an OnDisable can
            // still reach objects that haven't had theirs.
            for (GameObject* o : all) {
                for (size_t i = 0; i < o->components.size(); ++i) {
                    Component& c = *o->components[i];
                    if (c.enableDelivered && !c.typeInfo->IsTransform()) {
                        c.enableDelivered = false;
                        Invoke(c, &Component::OnDisable);
                    }
                }
            }
            for (GameObject* o : all) {
                o->activeInHierarchy = false;
                for (size_t i = 0; i < o->components.size(); ++i) {
                    Component& c = *o->components[i];
                    if (!c.destructionRan) {
                        // Set before the callback, so a nested or repeated round doesn't send
                        // OnDestroy again. A component that never woke gets none.
                        c.destructionRan = true;
                        c.enableDelivered = false;
                        if (c.awoken && !c.typeInfo->IsTransform()) {
                            Invoke(c, &Component::OnDestroy);
                        }
                    }
                }
                o->destructionRan = true;
            }
        } while (HasUnprocessed(*go));
        // Needs the parent link, so it comes before the link is cleared. It also takes the object
        // out of the parent's children, so FreeTree on the parent won't reach it a second time.
        RemoveFromSiblings(*go->transformPtr);
        Transform& t = *go->transformPtr;
        // Takes this subtree's count back out of the parent while the link still exists.
        if (t.observedBelow > 0 && t.parent != nullptr) {
            t.parent->AddObservedBelow(-t.observedBelow);
        }
        t.parent = nullptr;
        // Queues the top object alone; FreeTree finds the descendants through the children lists.
        rt.objectsToFree.push_back(go);
    } else if (auto* c = dynamic_cast<Component*>(&object)) {
        MarkComponent(*c);
        if (c->enableDelivered) {
            c->enableDelivered = false;
            Invoke(*c, &Component::OnDisable);
        }
        if (!c->destructionRan) {
            c->destructionRan = true;
            if (c->awoken) {
                Invoke(*c, &Component::OnDestroy);
            }
        }
        // The component stays in its owner's list until Flush, so index loops over that list
        // aren't disturbed.
        rt.componentsToRemove.push_back(c);
    }
}

void ObjectAccess::RunDeferred()
{
    auto& rt = SceneRuntime::Get();
    if (rt.destroyQueue.empty()) {
        return;
    }
    // Nothing is released while the batch runs, so every queued pointer stays valid.
    BusyScope busy;
    // Destroy requests made by these callbacks land in the emptied queue and run in the same call,
    // not a frame later.
    while (!rt.destroyQueue.empty()) {
        std::vector<Object*> batch;
        batch.swap(rt.destroyQueue);
        for (Object* o : batch) {
            // Happens when a parent and its child were both queued and the parent came first: its
            // DestroyNow covered the child.
            if (o->destructionRan) {
                continue;
            }
            o->queuedForDestroy = false;
            DestroyNow(*o);
        }
    }
}

// --- per-frame lists

void ObjectAccess::AddToLists(Component& c)
{
    auto& rt = SceneRuntime::Get();
    uint8_t hooks = c.typeInfo->Hooks();
    for (int k = 0; k < 3; ++k) {
        if ((hooks & (1 << k)) != 0 && c.listIndex[k] < 0) {
            c.listIndex[k] = static_cast<int>(rt.lists[k].size());
            rt.lists[k].push_back(&c);
        }
    }
}

void ObjectAccess::RemoveFromLists(Component& c)
{
    auto& rt = SceneRuntime::Get();
    for (int k = 0; k < 3; ++k) {
        if (c.listIndex[k] >= 0) {
            // Leaves a hole instead of erasing, because Dispatch may be walking this list and the
            // other components' indices must stay right. Dispatch closes the holes later.
            rt.lists[k][c.listIndex[k]] = nullptr;
            rt.listDirty[k] = true;
            c.listIndex[k] = -1;
        }
    }
}

void ObjectAccess::QueueStart(Component& c)
{
    if (c.started || c.startQueued) {
        return;
    }
    // Without a Start of its own the component counts as started at once; Dispatch skips
    // components that aren't started.
    if ((c.typeInfo->Hooks() & HookStart) == 0) {
        c.started = true;
        return;
    }
    c.startQueued = true;
    SceneRuntime::Get().startQueue.push_back(Handle<Component>(&c));
}

void ObjectAccess::RunStarts()
{
    auto& rt = SceneRuntime::Get();
    if (rt.startQueue.empty()) {
        return;
    }
    BusyScope busy;
    // Components enabled by a Start callback join the emptied queue and start in this same call.
    while (!rt.startQueue.empty()) {
        std::vector<Handle<Component>> batch;
        batch.swap(rt.startQueue);
        for (auto& h : batch) {
            Component* c = h.Get();
            if (c == nullptr) {
                continue;
            }
            c->startQueued = false;
            // One that was switched off before its turn isn't started; its next enabling queues it
            // again, as startQueued is already cleared.
            if (c->started || !c->enableDelivered) {
                continue;
            }
            // Set before the call, so a Start that throws isn't repeated.
            c->started = true;
            Invoke(*c, &Component::Start);
        }
    }
}

void ObjectAccess::Dispatch(int k)
{
    auto& rt = SceneRuntime::Get();
    auto& list = rt.lists[k];
    // Entries move here, so this waits until no walk over the list is open. [A, null, B] becomes
    // [A, B], and B's index goes from 2 to 1.
    if (rt.listDirty[k] && rt.walking[k] == 0) {
        size_t j = 0;
        for (size_t i = 0; i < list.size(); ++i) {
            if (list[i] != nullptr) {
                list[j] = list[i];
                list[j]->listIndex[k] = static_cast<int>(j);
                ++j;
            }
        }
        list.resize(j);
        rt.listDirty[k] = false;
    }
    if (list.empty()) {
        return;
    }
    BusyScope busy;
    ++rt.walking[k];
    // Components enabled during the walk are appended and join from the next walk.
    size_t count = list.size();
    for (size_t i = 0; i < count; ++i) {
        // Read by index each time, since a callback may append to the list and move its storage.
        Component* c = list[i];
        // Null marks a component removed during the walk. One enabled but not started yet waits
        // until RunStarts has reached it.
        if (c == nullptr || !c->started) {
            continue;
        }
        try {
            switch (k) {
            case 0:
                c->FixedUpdate();
                break;
            case 1:
                c->Update();
                break;
            default:
                c->LateUpdate();
                break;
            }
        } catch (const std::exception& e) {
            Log::Exception(e);
        } catch (...) {
            Log::Error("A component callback threw a value that is not an exception");
        }
    }
    --rt.walking[k];
}

// --- release

void ObjectAccess::Dequeue(Object& o)
{
    // The flag saves the search for objects that aren't queued. Called before memory is released,
    // so destroyQueue keeps no pointer to it.
    if (o.queuedForDestroy) {
        auto& q = SceneRuntime::Get().destroyQueue;
        q.erase(std::remove(q.begin(), q.end(), &o), q.end());
        o.queuedForDestroy = false;
    }
}

void ObjectAccess::FreeSlot(Object& o)
{
    if (o.id.IsNone()) {
        return;
    }
    // Raises the generation if that hasn't happened yet, so old handles can't match the slot's
    // next user.
    Retire(o);
    SceneRuntime::Get().freeSlots.push_back(o.id.index);
    o.id = {};
}

void ObjectAccess::FreeTree(GameObject* go)
{
    // Copied, so that freeing a child can't disturb the loop. Children go first, while their
    // parent still exists.
    std::vector<Transform*> children = go->transformPtr->children;
    for (Transform* child : children) {
        FreeTree(child->owner);
    }
    for (auto& c : go->components) {
        Dequeue(*c);
        FreeSlot(*c);
    }
    Dequeue(*go);
    FreeSlot(*go);
    delete go;
}

void ObjectAccess::Flush()
{
    auto& rt = SceneRuntime::Get();
    // Repeats until all three queues are empty, because destructors run here may queue more. The
    // order matters: components look at their owner, so they go before objects, and scenes go last
    // because objects point to them.
    while (!rt.componentsToRemove.empty() || !rt.objectsToFree.empty() || !rt.scenesToFree.empty()) {
        std::vector<Component*> components;
        components.swap(rt.componentsToRemove);
        for (Component* c : components) {
            GameObject* owner = c->owner;
            if (owner->destructionRan) {
                continue; // released with its object
            }
            auto& v = owner->components;
            auto it = std::find_if(v.begin(), v.end(), [c](const auto& p) { return p.get() == c; });
            if (it != v.end()) {
                Dequeue(*c);
                FreeSlot(*c);
                v.erase(it);
                owner->componentsVersion = ++rt.componentsCounter;
            }
        }
        std::vector<GameObject*> objects;
        objects.swap(rt.objectsToFree);
        for (GameObject* go : objects) {
            FreeTree(go);
        }
        std::vector<std::unique_ptr<Scene>> scenes;
        scenes.swap(rt.scenesToFree);
        for (auto& s : scenes) {
            FreeSlot(*s);
        }
    }
}

void SceneRuntime::FlushFrees()
{
    // While a scope is open this does nothing; the outermost BusyScope calls it again when it
    // closes.
    if (busy > 0 || freeing) {
        return;
    }
    freeing = true;
    // Counted by hand, because a BusyScope here would call back into FlushFrees on closing. The
    // raised count keeps scopes opened by destructors from reaching 0.
    ++busy;
    try {
        ObjectAccess::Flush();
    } catch (...) {
        // Both must be restored before rethrowing, or later calls would return early and nothing
        // would be released again.
        --busy;
        freeing = false;
        throw;
    }
    --busy;
    freeing = false;
}

// --- runtime

BusyScope::BusyScope()
{
    ++SceneRuntime::Get().busy;
}

// Scopes nest; closing the outermost one triggers the release.
BusyScope::~BusyScope()
{
    auto& rt = SceneRuntime::Get();
    if (--rt.busy == 0) {
        rt.FlushFrees();
    }
}

SceneRuntime& SceneRuntime::Get()
{
    // Never destroyed: objects still alive at exit are not torn down by static destructors.
    static SceneRuntime* runtime = new SceneRuntime();
    return *runtime;
}

SceneRuntime::SceneRuntime()
{
    if (objectGenerations.empty()) {
        objectGenerations.push_back(0); // index 0 is never a live object
    }
    auto& loop = FrameLoop::Main();
    // RunStarts goes before the dispatch in all three phases, so a component gets its Start before
    // its first update, whichever phase comes first after it was enabled.
    registrations.push_back(loop.Add(FramePhase::FixedUpdate, [] {
        ObjectAccess::RunStarts();
        ObjectAccess::Dispatch(0);
    }));
    registrations.push_back(loop.Add(FramePhase::Update, [] {
        ObjectAccess::RunStarts();
        ObjectAccess::Dispatch(1);
    }));
    registrations.push_back(loop.Add(FramePhase::LateUpdate, [] {
        ObjectAccess::RunStarts();
        ObjectAccess::Dispatch(2);
    }));
    // Deferred destruction comes last in the frame, after the end-of-frame awaiters.
    registrations.push_back(loop.Add(
        FramePhase::EndOfFrame, [] { ObjectAccess::RunDeferred(); }, 1000));
}

} // namespace Detail
} // namespace Engine
