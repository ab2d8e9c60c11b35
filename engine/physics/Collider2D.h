#pragma once

#include "engine/core/Math.h"
#include "engine/physics/detail/ContactHandlers.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/TransformObserver.h"

#include <cstdint>
#include <string>
#include <vector>

class b2Body;
class b2Fixture;

namespace Engine {

class GameObject;
class PhysicsWorld;
class Rigidbody2D;

// Base of the 2D colliders. A collider takes part in the simulation while it is enabled
// on an object active in the hierarchy. It moves with the nearest enabled Rigidbody2D on
// its object or above it; without one it is static and follows its own transform (moving
// it is allowed, it is just not simulated). The shape follows the transform's position,
// rotation and scale (a circle takes the larger of the x and y scales).
//
// A trigger collider (IsTrigger) detects overlaps without pushing; its contacts arrive as
// ITriggerHandler2D callbacks, a solid pair's as ICollisionHandler2D callbacks, both after
// the physics step. As in Box2D, a pair only meets when at least one side is a dynamic
// body, and layers the collision matrix separates never meet.
class Collider2D : public Component, private TransformObserver {
public:
    ~Collider2D() override;
    Collider2D& operator=(const Collider2D&) = delete;

    bool IsTrigger() const { return isTrigger; }
    void SetIsTrigger(bool value);
    // Shape centre relative to the object, in the object's local units.
    Vector2 Offset() const { return offset; }
    void SetOffset(Vector2 value);
    // Coulomb friction (0.4 by default); 0 or more.
    float Friction() const { return friction; }
    void SetFriction(float value);
    // Restitution (0 by default): 0 no bounce, 1 a full bounce.
    float Bounciness() const { return bounciness; }
    void SetBounciness(float value);

    // The body the collider moves with; null for a static collider or one not in the world.
    Rigidbody2D* AttachedRigidbody() const { return host; }
    // True while the collider has its shapes in the world.
    bool IsInWorld() const { return inWorld; }
    // Whether a world point lies inside the collider's shapes.
    bool OverlapPoint(Vector2 point) const;
    // Whether this collider and `other` touch (overlap, for a trigger) after the last step.
    bool IsTouching(const Collider2D& other) const;

    void OnEnable() override;
    void OnDisable() override;

    // Receives the collider's shapes in its local space (offset included). The engine
    // maps them into the body's frame and hands them to Box2D.
    class ShapeSink {
    public:
        virtual ~ShapeSink() = default;
        virtual void AddCircle(Vector2 center, float radius) = 0;
        // A convex or concave simple polygon; concave ones are split into triangles.
        virtual void AddPolygon(const std::vector<Vector2>& points) = 0;
        // A two-sided segment.
        virtual void AddEdge(Vector2 a, Vector2 b) = 0;
    };

protected:
    Collider2D() = default;
    // A copy has the same settings and is not in the world.
    Collider2D(const Collider2D& other) noexcept;

    virtual void BuildShapes(ShapeSink& sink) const = 0;
    // Rebuilds the shapes after a setting that changes them.
    void ShapeChanged();

    // "BoxCollider2D.size of 'Wall'" for error messages.
    std::string Describe(const char* field) const;
    void RequireFinite(const char* field, float value) const;
    void RequireFinite(const char* field, Vector2 value) const;
    void RequireNonNegative(const char* field, float value) const;

private:
    friend class PhysicsWorld;
    friend class Rigidbody2D;

    // Finds the body to move with and creates the shapes.
    void Attach();
    // Removes the shapes (and the own static body).
    void Detach();
    // The nearest Rigidbody2D that can carry this collider, or null.
    Rigidbody2D* FindHost() const;
    void CreateFixtures();
    void DestroyFixtures();
    // Called when the host body goes away with the fixtures still on it.
    void ForgetHost();
    // Checks after a change was heard: layer, transform moved, scale or relative pose changed.
    void Sync();
    // TransformObserver: queue a sync.
    void OnTransformChanged() override;
    void OnLayerChanged() override;
    // The host wrote its pose back to the transforms.
    void AcceptTransformStamp();
    // Collider-local point to the body's frame.
    bool ComputeMapping(float out[6]) const;
    void Refilter();

    bool isTrigger = false;
    Vector2 offset;
    float friction = 0.4f;
    float bounciness = 0;

    // --- world state (not copied)
    bool inWorld = false;
    bool ownsBody = false;
    b2Body* body = nullptr;
    Rigidbody2D* host = nullptr;
    std::vector<b2Fixture*> fixtures;
    uint64_t syncedStamp = 0;
    float mapping[6] = {1, 0, 0, 1, 0, 0}; // body-local = M * local + t, as a, b, c, d, tx, ty
    int layer = 0;
    int worldIndex = -1;
    bool syncQueued = false;
    bool warnedShapes = false;
    // The contact handlers of the own object and of the body's object.
    Detail::ContactHandlers ownHandlers;
    Detail::ContactHandlers hostHandlers;
    // Whether those objects have handlers of each kind, as of this components version.
    uint64_t receiversSeenAt = UINT64_MAX;
    bool triggerReceivers = false;
    bool collisionReceivers = false;
    ObjectId cachedId;
    Handle<GameObject> ownObject;
    Handle<GameObject> hostObject;
};

} // namespace Engine
