#pragma once

#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"

namespace Engine {

class Graphic;

// One graphic under a screen point. Results come top-most first; depth 0 is the top.
struct RaycastResult {
    Handle<GameObject> gameObject;
    Handle<Graphic> graphic;
    Vector2 screenPosition;
    int depth = 0;
    int sortingOrder = 0;

    bool IsValid() const { return gameObject.IsAlive(); }
};

} // namespace Engine
