#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

#include <vector>

namespace UI {

// Destroys every child of `parent` (at the end of the frame, as Engine::Destroy does: they read as destroyed
// at once), so that a list rebuilt in the same frame shows only its new entries.
inline void DestroyChildren(Engine::Transform& parent)
{
    std::vector<Engine::GameObject*> children;
    for (int i = 0; i < parent.ChildCount(); ++i) {
        children.push_back(&parent.GetChild(i).gameObject());
    }
    for (Engine::GameObject* child : children) {
        Engine::Destroy(*child);
    }
}

// The children of `parent` that are not being destroyed, in order.
inline std::vector<Engine::Transform*> LiveChildren(const Engine::Transform& parent)
{
    std::vector<Engine::Transform*> live;
    for (int i = 0; i < parent.ChildCount(); ++i) {
        Engine::Transform* child = &parent.GetChild(i);
        if (!child->gameObject().IsDestroyed()) {
            live.push_back(child);
        }
    }
    return live;
}

} // namespace UI
