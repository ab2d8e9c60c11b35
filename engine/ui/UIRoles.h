#pragma once

// Engine-internal: what the UI's passes need to know of a component, found once per component
// type instead of by a dynamic cast per component and frame.

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

#include <cstdint>

namespace Engine::UIRoles {

enum : uint8_t {
    None = 0,
    IsGraphic = 1,
    IsCanvasGroup = 2,
    IsRectMask = 4,
    IsBlur = 8,
    IsLayoutGroup = 16,
    IsFitter = 32,
    IsLayoutElement = 64,
    IsSelfController = 128,
};

uint8_t Of(const Component& component);

// The first enabled, live component of `object` with the role, as T (a base of every such type).
template <class T> T* First(const GameObject& object, uint8_t role)
{
    int count = object.ComponentCount();
    for (int i = 0; i < count; ++i) {
        Component& c = object.GetComponentAt(i);
        if ((Of(c) & role) != 0 && c.Enabled() && !c.IsDestroyed()) {
            return static_cast<T*>(&c);
        }
    }
    return nullptr;
}

} // namespace Engine::UIRoles
