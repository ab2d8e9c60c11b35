#pragma once

// Engine-internal: the contact handlers of one object, for the colliders that deliver to it.

#include "engine/physics/ICollisionHandler2D.h"
#include "engine/physics/ITriggerHandler2D.h"
#include "engine/scene/GameObject.h"

#include <cstdint>
#include <type_traits>
#include <vector>

namespace Engine::Detail {

// The components of one object that handle trigger and collision contacts, in component
// order. The list is looked up again only when the object's components change (or another
// object is asked for), so delivering to an object costs a comparison and a walk over its
// handlers, and nothing for an object without any. Entries may name components destroyed
// since; the delivery skips receivers that are not active and enabled.
class ContactHandlers {
public:
    template <class Handler> struct Entry {
        Component* component;
        Handler* handler;
    };

    template <class Handler> const std::vector<Entry<Handler>>& Of(const GameObject& object)
    {
        if (object.Id() != objectId || object.ComponentsVersion() != version) {
            Refresh(object);
        }
        if constexpr (std::is_same_v<Handler, ITriggerHandler2D>) {
            return triggers;
        } else {
            static_assert(std::is_same_v<Handler, ICollisionHandler2D>);
            return collisions;
        }
    }

private:
    void Refresh(const GameObject& object)
    {
        objectId = object.Id();
        version = object.ComponentsVersion();
        triggers.clear();
        collisions.clear();
        for (int i = 0; i < object.ComponentCount(); ++i) {
            Component& c = object.GetComponentAt(i);
            if (c.IsDestroyed()) {
                continue;
            }
            if (auto* h = dynamic_cast<ITriggerHandler2D*>(&c)) {
                triggers.push_back({&c, h});
            }
            if (auto* h = dynamic_cast<ICollisionHandler2D*>(&c)) {
                collisions.push_back({&c, h});
            }
        }
    }

    ObjectId objectId;
    uint64_t version = 0;
    std::vector<Entry<ITriggerHandler2D>> triggers;
    std::vector<Entry<ICollisionHandler2D>> collisions;
};

} // namespace Engine::Detail
