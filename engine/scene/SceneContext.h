#pragma once

#include "engine/di/DiContainer.h"
#include "engine/scene/ComponentInjector.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/Scene.h"

#include <functional>
#include <memory>
#include <string>

namespace Engine {

// Ties scenes to the dependency-injection containers: one project container for the run,
// one child container per loaded scene.
//
// Once a project container is set, every scene load (SceneManager::LoadScene) does, in
// order: the old scenes' objects are destroyed and their containers disposed (single load);
// the new scene's objects are built asleep; a child of the project container is made and
// the scene file's installers run on it, by their registered names; every component of the
// scene that declares an injected Init is injected (inactive ones too); the objects wake
// (Awake, OnEnable); the container starts (eager bindings, Initialize). Unloading a scene
// destroys its objects, then disposes its container.
class SceneContext {
public:
    // The project container (null: scenes get no containers). Set it after the project
    // installers ran; start it yourself.
    static void SetProjectContainer(std::shared_ptr<DiContainer> container);
    static std::shared_ptr<DiContainer> ProjectContainer();
    // The scene's container, or null.
    static std::shared_ptr<DiContainer> ContainerOf(const Scene& scene);
    // The scene whose container is being built (its installers are running), or null.
    static Scene* SceneBeingBuilt();

    // Installers that scene files name: `"installers": ["GameSceneInstaller"]`.
    template <class TInstaller> static void RegisterInstaller(std::string name)
    {
        RegisterInstaller(std::move(name), [](DiContainer& container) { container.Install<TInstaller>(); });
    }
    static void RegisterInstaller(std::string name, std::function<void(DiContainer&)> install);

    // Runs the injected Init of every component of `object` and its descendants (inactive
    // ones too), in hierarchy order; components without one are left alone.
    static void InjectGameObject(DiContainer& container, GameObject& object);

    // Where objects made for a container live: the kept-across-loads scene for the project
    // container (or any container without a parent), a scene container's own scene, else the
    // active scene.
    static Scene& SceneFor(const DiContainer& container);
};

namespace Detail {
GameObject& NewObjectForContainer(DiContainer& container, const ObjectModelOptions& options);
GameObject& InstanceForContainer(DiContainer& container, const ObjectTemplate& original,
                                 const ObjectModelOptions& options);
void InjectAllBut(DiContainer& container, GameObject& root, const Component* skip);
void Wake(GameObject& root, bool active);
} // namespace Detail

// The container's "new component on a new object" binding: an object named after the
// binding (or the component type) in the container's scene, carrying a new TComponent,
// destroyed when the container is disposed. The component is awake before the container
// runs its Init (like any object made outside a scene load).
template <class TComponent> struct NewComponentOnNewGameObjectSource {
    static std::shared_ptr<TComponent> Create(DiContainer& container, const ObjectModelOptions& options)
    {
        static_assert(std::is_base_of_v<Component, TComponent>, "the binding's type must be a component");
        GameObject& object = Detail::NewObjectForContainer(container, options);
        TComponent& component = object.AddComponent<TComponent>();
        return std::shared_ptr<TComponent>(&component, [](TComponent*) {});
    }
};

// The container's "from an object template" binding: a new instance of the template in the
// container's scene, destroyed when the container is disposed; the binding's component is
// the instance's first TComponent (the root first, then its descendants). The instance's
// other components are injected before it wakes; the bound one gets its Init from the
// container right after.
template <class TComponent> struct ComponentInNewPrefabSource<TComponent, std::shared_ptr<const ObjectTemplate>> {
    static std::shared_ptr<TComponent> Create(DiContainer& container,
                                              const std::shared_ptr<const ObjectTemplate>& prefab,
                                              const ObjectModelOptions& options)
    {
        if (!prefab) {
            throw ArgumentNullException("prefab");
        }
        GameObject& root = Detail::InstanceForContainer(container, *prefab, options);
        TComponent* component = root.GetComponentInChildren<TComponent>(true);
        if (component == nullptr) {
            DestroyImmediate(root);
            throw InvalidOperationException("The template \"" + prefab->SourceName() + "\" has no " +
                                            options.componentTypeName + " component");
        }
        Detail::InjectAllBut(container, root, component);
        Detail::Wake(root, prefab->Active());
        return std::shared_ptr<TComponent>(component, [](TComponent*) {});
    }
};

template <class TComponent>
struct ComponentInNewPrefabSource<TComponent, std::shared_ptr<ObjectTemplate>>
    : ComponentInNewPrefabSource<TComponent, std::shared_ptr<const ObjectTemplate>> {
};

} // namespace Engine
