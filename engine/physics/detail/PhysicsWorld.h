#pragma once

// Engine-internal: the Box2D world behind Physics2D, Rigidbody2D and the colliders.
// Only the physics module's sources include this header.

#include "engine/async/FrameLoop.h"
#include "engine/core/Math.h"
#include "engine/physics/CollisionMatrix.h"
#include "engine/physics/RaycastHit2D.h"
#include "engine/physics/detail/ContactPairTable.h"
#include "engine/scene/Handle.h"

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <cstdint>
#include <vector>

namespace Engine {

class Collider2D;
class GameObject;
class Rigidbody2D;

// One Box2D world for the process. Bodies and colliders register while they are in the
// world; the world never keeps them past their OnDisable or destructor.
//
// Contacts: the contact listener only records. Box2D reports begin and end per pair of
// fixtures (an edge collider has one fixture per segment, a concave polygon one per
// triangle), so the world counts touching fixture pairs per collider pair and records a
// begin when a collider pair's count leaves 0 and an end when it returns to 0. The
// records of a step are delivered after the step returns, in order; records made outside
// the step (a collider disabled from code ends its contacts at once) wait for the next
// delivery. Inside the step, a pair whose objects have no handler of its kind gets no
// record at all. A record names its colliders by pointer; a collider's destructor clears
// itself from the records, so a delivery never touches released memory.
//
// Syncing: nothing is polled. Bodies and colliders watch their transforms, and a move of one
// or of an ancestor, a re-parenting or (for a collider) a layer change queues it for the next
// sync; only queued ones are looked at. A body's own write-back after a step queues neither
// the body nor the colliders that move with it. Destroyed colliders and bodies are looked for only when
// something was destroyed since the last sync.
//
// In a running level a step allocates nothing: the lists and the pair table keep their
// capacity, and the contact handlers of an object are looked up once per change of its
// components.
class PhysicsWorld final : public b2ContactListener, public b2ContactFilter {
public:
    static PhysicsWorld& Get();

    b2World& World() { return world; }
    bool IsStepping() const { return stepping; }
    uint64_t StepIndex() const { return stepIndex; }

    // --- settings
    CollisionMatrix matrix;
    bool queriesHitTriggers = true;
    bool queriesStartInColliders = true;
    void ResetSettings();
    void ApplyMatrix(const CollisionMatrix& value);

    // --- stepping
    // One step: transforms to bodies, simulate, bodies to transforms, callbacks.
    void Step(float dt);
    // Transforms moved from code to bodies; detaches what was destroyed since.
    void SyncTransforms();

    // --- registration
    void AddBody(Rigidbody2D& body);
    void RemoveBody(Rigidbody2D& body);
    void AddCollider(Collider2D& collider);
    void RemoveCollider(Collider2D& collider);
    // The collider's transform or layer changed: sync it at the next step or query.
    void MarkDirty(Collider2D& collider);
    // The body's transform changed: teleport it at the next step or query.
    void MarkDirty(Rigidbody2D& body);
    // A collider is being released: no record or pair may keep its address.
    void ForgetCollider(const Collider2D* collider);
    bool IsTouching(const Collider2D& a, const Collider2D& b) const;

    // --- queries (arguments checked by Physics2D)
    std::vector<RaycastHit2D> Raycast(Vector2 origin, Vector2 direction, float distance, unsigned layerMask, bool all);
    std::vector<RaycastHit2D> CircleCast(Vector2 origin, float radius, Vector2 direction, float distance,
                                         unsigned layerMask, bool all);
    std::vector<Collider2D*> OverlapCircle(Vector2 point, float radius, unsigned layerMask, bool all);
    std::vector<Collider2D*> OverlapPoint(Vector2 point, unsigned layerMask, bool all);

    static Collider2D* ColliderOf(const b2Fixture* fixture)
    {
        return reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(fixture)->GetUserData().pointer);
    }

private:
    // Bodies and colliders know their slot in the world's list, so removal swaps in the last entry.
    template <typename T>
    static void AddIndexed(std::vector<T*>& list, T& item);
    template <typename T>
    static void RemoveIndexed(std::vector<T*>& list, T& item);
    PhysicsWorld();

    // b2ContactListener (called inside b2World::Step, or when fixtures are destroyed)
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    // b2ContactFilter: the layer matrix (Box2D's own filter bits hold only 16 layers); a
    // fixture's filter data holds its collider's layer in groupIndex instead
    bool ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) override;

    bool AcceptsForQuery(const b2Fixture* fixture, unsigned layerMask) const;
    void Deliver();

    using PairKey = Detail::ContactPairKey;
    using PairState = Detail::ContactPairState;
    static PairKey KeyOf(const Collider2D& a, const Collider2D& b);

    struct Record {
        bool begin = true;
        bool trigger = false;
        Collider2D* a = nullptr;
        Collider2D* b = nullptr;
        Handle<GameObject> objectA, objectB; // the colliders' objects
        Handle<GameObject> hostA, hostB;     // their bodies' objects (when not the same)
        Vector2 normal;                      // from a towards b
        Vector2 relativeVelocity;            // b's velocity minus a's
        int pointCount = 0;
        Vector2 points[2];
        float separations[2] = {0, 0};
    };
    void DeliverSide(const Record& r, bool sideA);
    // Whether the collider's object or its body's object has a handler of this kind of contact.
    static bool HasReceivers(Collider2D& collider, bool trigger);
    // Detaches the colliders and bodies destroyed since the last look.
    void LeaveDestroyed();
    // Box2D lists every proxy made or moved since its last pair update, and each proxy it destroys scans that whole
    // list; only a pair update empties it, and a step runs one first. Objects switched on and off again and again
    // before a step (a level rebuilt many times without a frame between) would make every switch-off slower than
    // the one before. Past this many colliders entering the world since the last step, the pairs are updated at
    // once, as the next step would have done: no contact begins or ends before that step.
    static constexpr int AttachesBeforePairUpdate = 4096;
    void CountAttach();

    struct Stay {
        PairKey key;
        Collider2D* a;
        Collider2D* b;
    };

    b2World world;
    std::vector<Rigidbody2D*> bodies;
    std::vector<Collider2D*> colliders;
    std::vector<Rigidbody2D*> dirtyBodies;   // queued for the next sync
    std::vector<Collider2D*> dirtyColliders; // queued for the next sync
    std::vector<Collider2D*> syncing;        // the batch being synced
    Rigidbody2D* writingBack = nullptr;      // the body writing its pose to its transform
    uint64_t seenRetires = 0;
    std::vector<Record> pending;
    std::vector<Record> delivering;
    std::vector<Stay> stays;
    Detail::ContactPairTable pairs;
    int triggerPairs = 0; // touching trigger pairs among `pairs`
    uint64_t stepIndex = 0;
    int attachesSinceStep = 0;
    bool stepping = false;
    bool inDelivery = false;
    FrameLoop::Registration registration;
};

} // namespace Engine
