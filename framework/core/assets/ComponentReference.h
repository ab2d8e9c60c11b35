/*
 * Loads an object template through the cache, copies it into the scene and hands out one component
 * of the copy. Both InstantiateAsync overloads start the load during the call itself and pass its
 * handle to the coroutine Instantiate, which waits and then makes the copy. ReleaseInstance is the
 * counterpart that gives the template back.
 */
#pragma once

#include "engine/async/Task.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/scene/ObjectTemplate.h"
#include "framework/core/assets/AssetReference.h"
#include "framework/core/assets/IGameAssets.h"

#include <memory>

namespace Kelvane::Scripts::Assets {

// A reference to an object template that yields one of its components: instantiating gives the copy's
// TComponent (null when the copy has none), releasing an instance destroys its object and releases the
// template's load through the cache.
template <class TComponent> class ComponentReference : public AssetReference {
public:
    using AssetReference::AssetReference;

    Engine::Task<Engine::Handle<TComponent>> InstantiateAsync(IGameAssets& cache, Engine::Vector3 position,
                                                              Engine::Quaternion rotation,
                                                              Engine::Transform* parent = nullptr) const
    {
        return Instantiate(cache.LoadAssetAsync<Engine::ObjectTemplate>(*this, false), Engine::Handle(parent),
                           parent != nullptr, position, rotation, true);
    }
    // The zero position and identity rotation count only when instantiateInWorldSpace is true;
    // otherwise the copy is made without them.
    Engine::Task<Engine::Handle<TComponent>> InstantiateAsync(IGameAssets& cache, Engine::Transform* parent = nullptr,
                                                              bool instantiateInWorldSpace = false) const
    {
        return Instantiate(cache.LoadAssetAsync<Engine::ObjectTemplate>(*this, false), Engine::Handle(parent),
                           parent != nullptr, Engine::Vector3(), Engine::Quaternion::Identity(),
                           instantiateInWorldSpace);
    }
    // Destroys the component's object and releases the template.
    void ReleaseInstance(IGameAssets& cache, TComponent* component) const
    {
        // A null component, as returned for a copy without TComponent, destroys nothing, but the
        // template is still released.
        if (component != nullptr) {
            Engine::Destroy(component->gameObject());
        }
        cache.ReleaseAsset(RuntimeKey);
    }

private:
    // Being static and taking its arguments by value, the coroutine depends on neither this
    // reference nor the cache staying alive while the load runs.
    static Engine::Task<Engine::Handle<TComponent>> Instantiate(Engine::AssetHandle<Engine::ObjectTemplate> handle,
                                                                Engine::Handle<Engine::Transform> parent,
                                                                bool hasParent, Engine::Vector3 position,
                                                                Engine::Quaternion rotation, bool worldPlacement)
    {
        // The shared pointer keeps the template alive until the copy has been made.
        std::shared_ptr<const Engine::ObjectTemplate> original = co_await handle;
        // The parent may be destroyed during the wait, so its pointer is fetched from the handle
        // only now, not before the load.
        Engine::Transform* under = hasParent ? parent.Get() : nullptr;
        Engine::GameObject& copy = worldPlacement ? Engine::Instantiate(*original, position, rotation, under)
                                                  : Engine::Instantiate(*original, under);
        co_return Engine::Handle<TComponent>(copy.GetComponent<TComponent>());
    }
};

} // namespace Kelvane::Scripts::Assets
