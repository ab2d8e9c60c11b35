#pragma once

// Engine-internal: the Box2D world behind Physics2D, Rigidbody2D and the colliders.
// Only the physics module's sources include this header.

#include "engine/async/FrameLoop.h"
#include "engine/core/Math.h"
#include "engine/physics/CollisionMatrix.h"
#include "engine/physics/RaycastHit2D.h"
#include "engine/scene/Handle.h"

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <cstdint>
#include <unordered_map>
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
// delivery. A record names its colliders by pointer; a collider's destructor clears
// itself from the records, so a delivery never touches released memory.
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
    // b2ContactFilter: the layer matrix (Box2D's own filter bits hold only 16 layers)
    bool ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) override;

    bool AcceptsForQuery(const b2Fixture* fixture, unsigned layerMask) const;
    void Deliver();

    struct PairKey {
        uint64_t a;
        uint64_t b;
        bool operator==(const PairKey&) const = default;
    };
    struct PairKeyHash {
        size_t operator()(const PairKey& k) const noexcept { return std::hash<uint64_t>()(k.a * 31u + k.b); }
    };
    struct PairState {
        Collider2D* a = nullptr;
        Collider2D* b = nullptr;
        int fixturePairs = 0;
        bool trigger = false;
        uint64_t beganInStep = 0;
    };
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

    b2World world;
    std::vector<Rigidbody2D*> bodies;
    std::vector<Collider2D*> colliders;
    std::vector<Record> pending;
    std::vector<Record> delivering;
    std::unordered_map<PairKey, PairState, PairKeyHash> pairs;
    uint64_t stepIndex = 0;
    bool stepping = false;
    bool inDelivery = false;
    FrameLoop::Registration registration;
};

} // namespace Engine
