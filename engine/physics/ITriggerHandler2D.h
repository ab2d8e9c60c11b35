#pragma once

namespace Engine {

class Collider2D;

// Implemented by a component that wants the trigger contacts of the colliders on its
// object (and, for a Rigidbody2D's object, of the colliders that move with the body).
// A pair is a trigger pair when either collider is a trigger. Callbacks come after the
// physics step, in the order the contacts began or ended, each to both sides; `other` is
// the other side's collider, valid for the call (it may be inactive, or destroyed and not
// yet released). A receiver that is inactive, disabled or destroyed at its turn is
// skipped. Any change to the world is allowed inside a callback.
class ITriggerHandler2D {
public:
    virtual ~ITriggerHandler2D() = default;
    // The pair began to overlap (again, after an exit, a re-enable or a re-activation).
    virtual void OnTriggerEnter2D(Collider2D& other) {}
    // After each later step while the pair still overlaps.
    virtual void OnTriggerStay2D(Collider2D& other) {}
    // The pair stopped overlapping, or one side left the world (disabled, deactivated).
    virtual void OnTriggerExit2D(Collider2D& other) {}
};

} // namespace Engine
