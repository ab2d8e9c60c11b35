#pragma once

#include "engine/di/DiContainer.h"
#include "engine/scene/Component.h"

namespace Engine {

// Runs a component's injected Init from a container; see Component.h.
template <class T> struct ComponentInjector {
    static void Inject(Component& component, DiContainer& container) { container.Inject(static_cast<T&>(component)); }
};

} // namespace Engine
