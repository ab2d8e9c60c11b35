#pragma once

#include "engine/core/Lifetime.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace Engine {

// Identifies one live engine object (game object, component, scene). The generation
// changes the moment the object is destroyed, so an old id never names a new object.
// Index 0 is never a live object.
struct ObjectId {
    uint32_t index = 0;
    uint32_t generation = 0;

    constexpr bool operator==(const ObjectId&) const = default;
    constexpr bool IsNone() const { return index == 0 && generation == 0; }
};

namespace Detail {
// Current generation of every object slot; read inline by handles. Main thread only.
inline std::vector<uint32_t> objectGenerations;
inline bool IsLive(ObjectId id)
{
    return id.index != 0 && id.index < objectGenerations.size() && objectGenerations[id.index] == id.generation;
}
struct ObjectAccess;
} // namespace Detail

// Base of everything handles can point at. An object is live from the moment it joins
// the world until Destroy (or DestroyImmediate, or its scene's unload) is called on it;
// from then on it reads as destroyed: handles to it are null, its lifetime token has
// ended, and it receives no more per-frame callbacks. Its memory stays valid until the
// destruction has run (end of frame for Destroy), so a pointer taken during the current
// call stays usable, but no pointer is ever kept across frames: keep a Handle.
class Object {
public:
    virtual ~Object();
    Object& operator=(const Object&) = delete;

    ObjectId Id() const { return id; }
    // True once destruction was requested (also while OnDisable/OnDestroy run).
    bool IsDestroyed() const { return destroyed; }
    // Ends when the object is destroyed: tasks, tweens, routines and subscriptions
    // started by the object hold it and stop with it. Already ended after destruction.
    LifetimeToken Token() const;

protected:
    Object() = default;
    // A copy is a new object: it shares nothing of the engine state of the original.
    Object(const Object&) noexcept {}

private:
    friend struct Detail::ObjectAccess;
    ObjectId id;
    bool destroyed = false;
    bool queuedForDestroy = false; // waiting for the end of the frame
    bool destructionRan = false;   // OnDisable/OnDestroy have been delivered
    mutable std::optional<Lifetime> lifetime;
};

// True for a non-null object that was not destroyed.
inline bool IsAlive(const Object* object)
{
    return object != nullptr && !object->IsDestroyed();
}

// Destroys an object (a game object with its children, a component, never a Transform)
// at the end of the current frame (FramePhase::EndOfFrame): the object reads as
// destroyed at once, OnDisable and OnDestroy run at the end of the frame. Destroying a
// null or already destroyed object does nothing.
void Destroy(Object* object);
inline void Destroy(Object& object)
{
    Destroy(&object);
}
// Destroys at once: OnDisable and OnDestroy run before the call returns. Memory is
// released when no engine callback is running any more.
void DestroyImmediate(Object* object);
inline void DestroyImmediate(Object& object)
{
    DestroyImmediate(&object);
}
// Runs every destruction requested so far (the end-of-frame step; tests and tools).
void RunDeferredDestruction();

} // namespace Engine
