#pragma once

#include "engine/core/Math.h"

namespace Engine {

class Collider2D;
class Rigidbody2D;
class Transform;

// What a ray or a cast hit. `collider` is null when nothing was hit; pointers are valid
// for the current call only.
struct RaycastHit2D {
    Collider2D* collider = nullptr;
    // Where the ray or the swept circle's edge meets the collider.
    Vector2 point;
    // The collider's surface normal at `point` (against the direction for a start inside).
    Vector2 normal;
    // From the origin along the direction; 0 for a start inside.
    float distance = 0;
    // distance / the cast's length.
    float fraction = 0;
    // Where the cast shape's centre was at the hit (the point itself for a ray).
    Vector2 centroid;

    explicit operator bool() const { return collider != nullptr; }
    Rigidbody2D* Rigidbody() const;
    Transform* transform() const;
};

} // namespace Engine
