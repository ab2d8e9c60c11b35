/*
 * Gives each scene built while a project container is set its own sub-container, and ties that
 * container's life to the scene's. SetProjectContainer hands SceneManager three hooks: one creates
 * the container, runs the scene's installers and injects its objects, one starts it, and one
 * disposes it. The hooks and lookups share one process-wide state, where scenes are matched by id.
 * The functions in Detail place objects made for a container in the matching scene and have them
 * destroyed when it is disposed.
 */
#include "engine/scene/SceneContext.h"

#include "engine/core/Exceptions.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneRuntime.h"
#include "engine/scene/TemplateTree.h"

#include <map>

namespace Engine {

namespace {
struct ContextState {
    std::shared_ptr<DiContainer> project;
    std::vector<std::pair<Handle<Scene>, std::shared_ptr<DiContainer>>> scenes;
    std::map<std::string, std::function<void(DiContainer&)>, std::less<>> installers;
    Scene* building = nullptr;
};

ContextState& State()
{
    // Created on first use, so installers can be registered during static initialization, and
    // never deleted, so it stays usable while other statics are destroyed at exit.
    static ContextState* state = new ContextState();
    return *state;
}

void BuildContainer(Scene& scene, const SceneData& data)
{
    auto& st = State();
    if (!st.project) {
        return;
    }
    std::shared_ptr<DiContainer> container = st.project->CreateSubContainer();
    // Listed before the installers run, so that SceneFor and ContainerOf already find this scene
    // if an installer creates objects or asks for its container.
    st.scenes.emplace_back(Handle<Scene>(scene), container);
    // The outer value is put back on both the normal and the throwing path, so a nested build
    // doesn't lose the scene around it.
    Scene* previous = st.building;
    st.building = &scene;
    try {
        // Installers run in the order the scene lists them, and all before injection, which may
        // need what they bind.
        for (const std::string& name : data.Installers()) {
            auto it = st.installers.find(name);
            if (it == st.installers.end()) {
                throw KeyNotFoundException(data.SourceName() + ": installers: no scene installer is registered as \"" +
                                           name + "\"");
            }
            it->second(*container);
        }
        for (GameObject* root : scene.GetRootGameObjects()) {
            SceneContext::InjectGameObject(*container, *root);
        }
    } catch (...) {
        st.building = previous;
        throw;
    }
    st.building = previous;
}

void StartContainer(Scene& scene)
{
    // A scene built without a project container has no entry, and nothing is started.
    if (auto container = SceneContext::ContainerOf(scene)) {
        container->Start();
    }
}

void EndContainer(Scene& scene)
{
    auto& st = State();
    for (auto it = st.scenes.begin(); it != st.scenes.end(); ++it) {
        if (it->first.Id() == scene.Id()) {
            // The entry is removed before Dispose, because dispose hooks destroy objects and may
            // lead back into this state. The local pointer keeps the container alive until Dispose
            // returns.
            std::shared_ptr<DiContainer> container = std::move(it->second);
            st.scenes.erase(it);
            container->Dispose();
            return;
        }
    }
}
} // namespace

// Scenes that already have a container keep it; the new project container is the parent for scenes
// built afterwards.
void SceneContext::SetProjectContainer(std::shared_ptr<DiContainer> container)
{
    auto& st = State();
    st.project = std::move(container);
    if (st.project) {
        SceneManager::SetContainerHooks({&BuildContainer, &StartContainer, &EndContainer});
    } else {
        SceneManager::SetContainerHooks({});
    }
}

std::shared_ptr<DiContainer> SceneContext::ProjectContainer()
{
    return State().project;
}

std::shared_ptr<DiContainer> SceneContext::ContainerOf(const Scene& scene)
{
    for (auto& [handle, container] : State().scenes) {
        if (handle.Id() == scene.Id()) {
            return container;
        }
    }
    return nullptr;
}

// Null except while BuildContainer is running installers or injecting.
Scene* SceneContext::SceneBeingBuilt()
{
    return State().building;
}

void SceneContext::RegisterInstaller(std::string name, std::function<void(DiContainer&)> install)
{
    // Registering a name again replaces its installer.
    State().installers[std::move(name)] = std::move(install);
}

void SceneContext::InjectGameObject(DiContainer& container, GameObject& object)
{
    Detail::InjectAllBut(container, object, nullptr);
}

// The project container and any container without a parent map to the scene kept across loads.
// Only a scene's own container maps to that scene: parents aren't searched, so a sub-container
// made below it falls through to the active scene.
Scene& SceneContext::SceneFor(const DiContainer& container)
{
    auto& st = State();
    if (&container == st.project.get() || !container.ParentContainer()) {
        return SceneManager::KeptAcrossLoadsScene();
    }
    for (auto& [handle, c] : st.scenes) {
        if (c.get() == &container && handle) {
            return *handle;
        }
    }
    return SceneManager::GetActiveScene();
}

namespace Detail {

GameObject& NewObjectForContainer(DiContainer& container, const ObjectModelOptions& options)
{
    std::string name = options.gameObjectName.empty() ? options.componentTypeName : options.gameObjectName;
    GameObject& object = ObjectAccess::NewObject(std::move(name), std::make_unique<Transform>(), nullptr,
                                                 &SceneContext::SceneFor(container), true);
    // The hook holds a handle, not a pointer, since the object may be gone before the container is
    // disposed.
    container.AddDisposeHook([handle = Handle<GameObject>(object)] { DestroyImmediate(handle.Get()); });
    return object;
}

GameObject& InstanceForContainer(DiContainer& container, const ObjectTemplate& original,
                                 const ObjectModelOptions& options)
{
    GameObject& root = BuildInactiveInstance(original, SceneContext::SceneFor(container));
    if (!options.gameObjectName.empty()) {
        root.SetName(options.gameObjectName);
    }
    container.AddDisposeHook([handle = Handle<GameObject>(root)] { DestroyImmediate(handle.Get()); });
    return root;
}

void InjectAllBut(DiContainer& container, GameObject& root, const Component* skip)
{
    // Handles are collected before anything is injected, because injection can run code that
    // changes the hierarchy. Objects destroyed meanwhile are skipped, and ones added later aren't
    // visited.
    std::vector<Handle<GameObject>> objects;
    std::vector<GameObject*> stack{&root};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        objects.emplace_back(o);
        const auto& children = o->transform().Children();
        // Pushed in reverse so the first child is popped first: a root with children A and B,
        // where A has A1, is visited as root, A, A1, B.
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            stack.push_back(&(*it)->gameObject());
        }
    }
    for (auto& h : objects) {
        GameObject* o = h.Get();
        if (o == nullptr) {
            continue;
        }
        for (Component* c : o->GetComponents<Component>()) {
            if (c != skip && c->TypeInfo().IsInjectable()) {
                c->TypeInfo().InjectInto(*c, container);
            }
        }
    }
}

// False leaves the object as it is; it doesn't deactivate it.
void Wake(GameObject& root, bool active)
{
    if (active) {
        root.SetActive(true);
    }
}

} // namespace Detail

} // namespace Engine
