#pragma once

namespace Engine {

class Collision2D;

// Implemented by a component that wants the solid contacts of the colliders on its
// object (and, for a Rigidbody2D's object, of the colliders that move with the body).
// Delivery follows the rules of ITriggerHandler2D: after the step, in order, both sides,
// inactive or destroyed receivers skipped.
class ICollisionHandler2D {
public:
    virtual ~ICollisionHandler2D() = default;
    // The pair began to touch; the collision holds the contact points.
    virtual void OnCollisionEnter2D(const Collision2D& collision) {}
    // The pair stopped touching, or one side left the world; no contact points.
    virtual void OnCollisionExit2D(const Collision2D& collision) {}
};

} // namespace Engine
