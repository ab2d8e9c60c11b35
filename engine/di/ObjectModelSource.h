#pragma once

#include <string>

// The extension point for bindings that need the object model, which lives above this module
// (engine/scene). The binder's FromNewComponentOnNewGameObject() and FromComponentInNewPrefab(p)
// call the two class templates declared here; engine/scene defines them (the primary templates,
// or specialisations for its own template handle type), so an installer that uses those binding
// kinds includes the scene header that defines them. Without it the installer does not compile
// ("incomplete type NewComponentOnNewGameObjectSource").
//
// Contract for a definition:
//   template <class TComponent> struct NewComponentOnNewGameObjectSource {
//       static std::shared_ptr<TComponent> Create(DiContainer& container, const ObjectModelOptions& options);
//   };
//   template <class TComponent, class TPrefab> struct ComponentInNewPrefabSource {
//       static std::shared_ptr<TComponent> Create(DiContainer& container, const TPrefab& prefab,
//                                                 const ObjectModelOptions& options);
//   };
// Create makes the object (in the container's part of the hierarchy: the persistent root for the
// project container, the scene for a scene container) and returns the component; it throws when the
// template is missing. The container then runs the component's injected Init and the binding's
// on-instantiated hooks, and holds it by the binding's scope. The object must end with the
// container: Create registers that with container.AddDisposeHook(...). The returned pointer must keep
// the component valid while the container holds it: a component owned by its object may be returned
// as a non-owning aliasing pointer, std::shared_ptr<T>(std::shared_ptr<void>(), &component), when the
// object is destroyed only by that dispose hook (which runs after the services' Dispose and after the
// container has dropped its pointers). Holders outside the container keep a weak handle instead.
//
// Objects made from templates outside the container (pool spawns, placed scene objects) get their
// dependencies through DiContainer::Inject(component), which runs the component's injected Init.

namespace Engine {

class DiContainer;

// What a binding tells the object model about the object it makes.
struct ObjectModelOptions {
    // Name of the new object; empty means the component type's name (`componentTypeName`).
    std::string gameObjectName;
    std::string componentTypeName;
};

template <class TComponent> struct NewComponentOnNewGameObjectSource;

template <class TComponent, class TPrefab> struct ComponentInNewPrefabSource;

} // namespace Engine
