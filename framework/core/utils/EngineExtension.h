#pragma once

#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace Kelvane::Scripts::Utilities::Extension {

// Small conveniences over engine types.
class EngineExtension {
public:
    EngineExtension() = delete;

    // The colour with its alpha replaced.
    static constexpr Engine::Color CloneAndSetAlpha(const Engine::Color& color, float alpha)
    {
        return {color.r, color.g, color.b, alpha};
    }

    // The object's T component, adding one when it has none.
    template <class T> static T& GetOrAddComponent(Engine::GameObject& object) { return object.GetOrAddComponent<T>(); }
    template <class T> static T& GetOrAddComponent(Engine::Transform& transform)
    {
        return transform.gameObject().GetOrAddComponent<T>();
    }
};

} // namespace Kelvane::Scripts::Utilities::Extension
