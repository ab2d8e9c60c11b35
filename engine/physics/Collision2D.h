#pragma once

#include "engine/core/Math.h"

#include <array>

namespace Engine {

class Collider2D;
class GameObject;
class Rigidbody2D;
class Transform;

// One point where two colliders touch, seen from the receiving side.
struct ContactPoint2D {
    Vector2 point;
    // Unit normal pointing from the other collider towards the receiver's.
    Vector2 normal;
    // Negative when the shapes overlap.
    float separation = 0;
};

// A solid contact as one side receives it. Pointers are valid for the call only.
class Collision2D {
public:
    // The other side.
    Collider2D* collider = nullptr;
    Rigidbody2D* rigidbody = nullptr;
    // The receiving side.
    Collider2D* otherCollider = nullptr;
    Rigidbody2D* otherRigidbody = nullptr;
    // The other body's velocity minus the receiver's, at the first contact point.
    Vector2 relativeVelocity;
    int contactCount = 0;
    std::array<ContactPoint2D, 2> contacts{};

    // The other side's object and transform.
    GameObject& gameObject() const;
    Transform& transform() const;
    int ContactCount() const { return contactCount; }
    // ArgumentOutOfRangeException outside [0, ContactCount()).
    const ContactPoint2D& GetContact(int index) const;
};

} // namespace Engine
